/*
 * Evaluates the header's closed forms directly, with no integration. Each result depends only on
 * its arguments, plus sim::earth::mu for the gravity-gradient torque.
 */
#include "tests/support/reference_attitude.h"

#include <cmath>
#include <numbers>

#include "sim/physics/earth.h"

namespace testing_support::reference {

VECTOR3 freePrecessionRate(double A, double C, double wt, double w3, double t)
{
    // For example, A = 2, C = 3 and w3 = 1 give 0.5 rad/s; C < A turns the other way.
    const double lambda = (C - A) * w3 / A;  // [rad/s]
    return {wt * std::cos(lambda * t), wt * std::sin(lambda * t), w3};
}

VECTOR3 gravityGradientTorque(const Tensor3& I, const Tensor3& rotBodyToGlobal, const VECTOR3& posGlobal)
{
    const double r = std::sqrt(posGlobal.x * posGlobal.x + posGlobal.y * posGlobal.y + posGlobal.z * posGlobal.z);
    // transposeTimes applies R^T, taking the position into the body frame before scaling to unit
    // length.
    const VECTOR3 rhat = transposeTimes(rotBodyToGlobal, posGlobal) / r;  // body frame
    const VECTOR3 Irhat = times(I, rhat);
    const double g = 3.0 * sim::earth::mu / (r * r * r);
    return {g * (rhat.y * Irhat.z - rhat.z * Irhat.y), g * (rhat.z * Irhat.x - rhat.x * Irhat.z),
            g * (rhat.x * Irhat.y - rhat.y * Irhat.x)};
}

double pitchLibrationPeriod(double meanMotion, double A, double B, double C)
{
    return 2 * std::numbers::pi / (meanMotion * std::sqrt(3 * (B - A) / C));
}

double pendulumPeriodFactor(double amplitude)
{
    // K(k) = pi / (2 AGM(1, sqrt(1 - k^2))) (Abramowitz and Stegun 17.6), so the factor
    // (2 / pi) K is 1 / AGM(1, cos(amplitude / 2)).
    double a = 1.0, b = std::cos(amplitude / 2);
    // The AGM converges quadratically, and 64 rounds cap it. At amplitude 0, b = 1, the loop is
    // skipped and the factor is 1.
    for (int i = 0; i < 64 && a - b > 1e-16 * a; ++i) {
        const double mean = (a + b) / 2;
        b = std::sqrt(a * b);
        a = mean;
    }
    return 1.0 / a;
}

}  // namespace testing_support::reference
