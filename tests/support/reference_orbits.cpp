#include "tests/support/reference_orbits.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "sim/physics/earth.h"

namespace testing_support::reference {

namespace {

constexpr double kMu = sim::earth::mu;  // [m^3/s^2]

// Stumpff's functions (Curtis, Ch. 3, universal variables): C(z) = (1 - cos sqrt z) / z
// and S(z) = (sqrt z - sin sqrt z) / sqrt(z)^3 for z > 0, their hyperbolic forms for
// z < 0, and 1/2, 1/6 at z = 0.
double stumpffC(double z)
{
    if (z > 0)
        return (1 - std::cos(std::sqrt(z))) / z;
    if (z < 0)
        return (std::cosh(std::sqrt(-z)) - 1) / -z;
    return 0.5;
}

double stumpffS(double z)
{
    if (z > 0) {
        const double s = std::sqrt(z);
        return (s - std::sin(s)) / (s * s * s);
    }
    if (z < 0) {
        const double s = std::sqrt(-z);
        return (std::sinh(s) - s) / (s * s * s);
    }
    return 1.0 / 6.0;
}

}  // namespace

double circularSpeed(double r)
{
    return std::sqrt(kMu / r);
}

double meanMotion(double a)
{
    return std::sqrt(kMu / (a * a * a));
}

double orbitPeriod(double a)
{
    return 2 * std::numbers::pi * std::sqrt(a * a * a / kMu);
}

double apoapsisFromPeriapsis(double rp, double vp)
{
    return rp * rp * vp * vp / (2 * kMu - rp * vp * vp);
}

TwoBodyState propagateTwoBody(const VECTOR3& pos, const VECTOR3& vel, double t)
{
    const double sqrtMu = std::sqrt(kMu);
    const double r0 = length(pos), vr0 = dotp(pos, vel) / r0;
    const double alpha = 2 / r0 - dotp(vel, vel) / kMu;  // 1 / a [1/m]

    // Algorithm 3.3: the universal anomaly chi [m^0.5], from Curtis's starting guess.
    double chi = sqrtMu * std::abs(alpha) * t;
    bool converged = false;
    for (int i = 0; i < 100 && !converged; ++i) {
        const double z = alpha * chi * chi, C = stumpffC(z), S = stumpffS(z);
        const double F = r0 * vr0 / sqrtMu * chi * chi * C + (1 - alpha * r0) * chi * chi * chi * S + r0 * chi - sqrtMu * t;
        const double dF = r0 * vr0 / sqrtMu * chi * (1 - alpha * chi * chi * S) + (1 - alpha * r0) * chi * chi * C + r0;
        const double step = F / dF;
        chi -= step;
        converged = std::abs(step) <= 1e-12 * std::max(1.0, std::abs(chi));
    }
    if (!converged)
        throw std::runtime_error("reference two-body propagation: the universal Kepler's equation did not converge");

    // Algorithm 3.4: the Lagrange coefficients and the state.
    const double z = alpha * chi * chi, C = stumpffC(z), S = stumpffS(z);
    const double f = 1 - chi * chi / r0 * C;
    const double g = t - chi * chi * chi / sqrtMu * S;
    const VECTOR3 posOut = pos * f + vel * g;
    const double r = length(posOut);
    const double fDot = sqrtMu / (r * r0) * (alpha * chi * chi * chi * S - chi);
    const double gDot = 1 - chi * chi / r * C;
    return {posOut, pos * fDot + vel * gDot};
}

}  // namespace testing_support::reference
