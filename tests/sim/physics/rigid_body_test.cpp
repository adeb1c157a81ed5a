// The rigid body of sim/physics/rigid_body.h on its own, without a host, against
// references computed here by other means:
// - the gravity-gradient torque, against (3 mu / r^3) rhat x (I rhat) with rhat in the body
//   frame, evaluated component by component (tests/support/reference_attitude.h, after
//   Hughes, Spacecraft Attitude Dynamics, 1986), and against its closed form for a body
//   pitched about a principal axis;
// - the RK4 step, whose global error must fall 2^4 = 16-fold when the step is halved,
//   on problems whose exact solution is known;
// - the pitch libration of a gravity-gradient-stabilised body in a circular orbit,
//   against the small-angle period of the linearised pitch equation
//   C theta'' + 3 n^2 (B - A) theta = 0, A, B, C the moments about the local vertical,
//   the flight direction and the orbit normal, and the pendulum's finite-swing factor
//   (reference_attitude.h, after Hughes; Wie, Space Vehicle Dynamics and Control, 1998;
//   Landau and Lifshitz, Mechanics).

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sim/physics/earth.h"
#include "sim/physics/rigid_body.h"
#include "tests/support/reference_attitude.h"
#include "tests/support/reference_orbits.h"
#include "tests/support/vector_expect.h"

namespace {

namespace reference = testing_support::reference;

constexpr double kRadius = sim::earth::radius + 400e3;  // a 400 km orbit [m]

sim::Mat3 randomRotation(std::mt19937& rng)
{
    std::normal_distribution<double> normal;
    return sim::toMatrix(sim::Quat{normal(rng), normal(rng), normal(rng), normal(rng)}.normalised());
}

// Loads for a body of inertia I [kg m^2] with no thrust.
sim::BodyLoads freeBody(const sim::Mat3& I, bool gravityGradient)
{
    sim::BodyLoads loads;
    loads.inertia = I;
    loads.rotates = sim::invert(I, loads.inertiaInverse);
    loads.gravityGradient = gravityGradient;
    return loads;
}

}  // namespace

TEST(GravityGradient, MatchesTheFormulaComputedComponentByComponent)
{
    // Random inertia tensors (principal moments 100 to 1000 kg m^2 along random axes),
    // attitudes and positions from low orbit to geostationary radius. The torque is some
    // 1e-4 N m; both sides round at 1e-16 of |I| 3 mu / r^3, so 1e-13 of it is the bound.
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> moment(100.0, 1000.0), radius(6.6e6, 4.2e7);
    std::normal_distribution<double> normal;
    for (int k = 0; k < 200; ++k) {
        const sim::Mat3 axes = randomRotation(rng);
        const sim::Mat3 I = sim::rotateTensor(axes, sim::diagonal({moment(rng), moment(rng), moment(rng)}));
        const sim::Mat3 R = randomRotation(rng);
        const VECTOR3 posGlobal = unit(VECTOR3{normal(rng), normal(rng), normal(rng)}) * radius(rng);

        const double r = length(posGlobal), g = 3.0 * sim::earth::mu / (r * r * r);
        const VECTOR3 expected = reference::gravityGradientTorque(I.m, R.m, posGlobal);
        EXPECT_VEC_NEAR(sim::gravityGradientTorque(I, R, posGlobal), expected, 1e-13 * 1000.0 * g);
    }
}

TEST(GravityGradient, PitchedBodyFeelsThreeMuOverRCubedTimesMomentDifferenceTimesSinCos)
{
    // Principal moments A (x), B (y), C (z); the body turned by theta about y from having
    // z along the radius: rhat_body = (-sin theta, 0, cos theta) and the torque is
    // (0, (3 mu / r^3) (C - A) sin theta cos theta, 0), which turns the axis of least
    // moment towards the vertical. Tolerance: rounding, 1e-15 of (3 mu / r^3) |C - A|.
    const double A = 300.0, B = 500.0, C = 100.0;
    const double g = 3.0 * sim::earth::mu / (kRadius * kRadius * kRadius);
    for (const double theta : {0.0, 0.1, -0.4, M_PI / 4, 1.2, M_PI / 2}) {
        // Body y along global z; body z at theta from global x (the radius), x = y cross z.
        const VECTOR3 bx{-std::sin(theta), std::cos(theta), 0}, by{0, 0, 1}, bz{std::cos(theta), std::sin(theta), 0};
        sim::Mat3 R;
        for (int i = 0; i < 3; ++i)
            R(i, 0) = bx[i], R(i, 1) = by[i], R(i, 2) = bz[i];
        const VECTOR3 torque = sim::gravityGradientTorque(sim::diagonal({A, B, C}), R, {kRadius, 0, 0});
        EXPECT_VEC_NEAR(torque, (VECTOR3{0, g * (C - A) * std::sin(theta) * std::cos(theta), 0}), 1e-15 * g * 200.0)
            << "theta " << theta;
    }
}

TEST(Rk4Step, ErrorFallsSixteenfoldWhenTheStepIsHalved)
{
    // Fourth order: the global error over a fixed time is c h^4 + O(h^5), so halving h
    // divides it by 16 once h is small; at the steps here the O(h^5) term still moves the
    // ratio by a few per cent, and 15 to 17 is asked. Each problem has an exact solution:
    struct Problem {
        std::string name;
        sim::BodyState start;
        sim::BodyLoads loads;
        double duration;                                                // [s]
        std::function<double(const sim::BodyState&)> error;            // against the exact state at `duration`
    };
    const double n = reference::meanMotion(kRadius);
    const double v = n * kRadius;
    std::vector<Problem> problems;
    {
        // A circular orbit (point-mass gravity): r(t) = r (cos nt, sin nt, 0).
        sim::BodyState s;
        s.posGlobal = {kRadius, 0, 0}, s.velGlobal = {0, v, 0}, s.mass = 1000.0;
        const double T = M_PI / n;  // half an orbit
        problems.push_back({"circular orbit", s, freeBody(sim::zeroMatrix(), false), T, [=](const sim::BodyState& e) {
                                return length(e.posGlobal - VECTOR3{kRadius * std::cos(n * T), kRadius * std::sin(n * T), 0});
                            }});
    }
    {
        // Torque-free axisymmetric body (moments A, A, C about x, y, z): w3 constant and
        // (w1, w2) turning in the body (reference_attitude.h, after Goldstein).
        const double A = 200.0, C = 500.0, w3 = 0.5, wt = 0.2;
        sim::BodyState s;
        s.posGlobal = {kRadius, 0, 0}, s.velGlobal = {0, v, 0}, s.mass = 1000.0;
        s.omegaBody = {wt, 0, w3};
        const double T = 20.0;
        problems.push_back({"free precession", s, freeBody(sim::diagonal({A, A, C}), false), T, [=](const sim::BodyState& e) {
                                return length(e.omegaBody - reference::freePrecessionRate(A, C, wt, w3, T));
                            }});
    }
    {
        // Spin about a principal axis: the attitude is a rotation by w t about that axis,
        // q(t) = (cos(w t / 2), sin(w t / 2) axis).
        const double w = 0.7, T = 20.0;
        sim::BodyState s;
        s.posGlobal = {kRadius, 0, 0}, s.velGlobal = {0, v, 0}, s.mass = 1000.0;
        s.omegaBody = {0, w, 0};
        problems.push_back({"spin", s, freeBody(sim::diagonal({100, 200, 300}), false), T, [=](const sim::BodyState& e) {
                                const sim::Quat q = e.qBodyToGlobal;
                                const sim::Quat x{std::cos(w * T / 2), 0, std::sin(w * T / 2), 0};
                                return std::sqrt((q.w - x.w) * (q.w - x.w) + q.x * q.x + (q.y - x.y) * (q.y - x.y) + q.z * q.z);
                            }});
    }
    for (const Problem& p : problems) {
        std::vector<double> errors;
        for (const int steps : {64, 128, 256}) {
            sim::BodyState s = p.start;
            for (int i = 0; i < steps; ++i)
                s = sim::rk4Step(s, p.loads, p.duration / steps);
            errors.push_back(p.error(s));
        }
        for (std::size_t i = 0; i + 1 < errors.size(); ++i) {
            EXPECT_GT(errors[i + 1], 1e-13) << p.name;  // still above rounding
            EXPECT_NEAR(errors[i] / errors[i + 1], 16.0, 1.0) << p.name << ": errors " << errors[i] << ", " << errors[i + 1];
        }
    }
}

TEST(GravityGradientLibration, PitchPeriodIsTwoPiOverNRootThreeBMinusAOverC)
{
    // A body in a 400 km circular orbit with its least moment A along the local vertical,
    // B along the flight direction and C about the orbit normal (C > B > A: stable),
    // pitched 0.01 rad from the vertical and turning with the orbit. Small-angle period
    // T = 2 pi / (n sqrt(3 (B - A) / C)). Tolerance 1e-4: the finite amplitude lengthens
    // the period by theta0^2 / 4 = 2.5e-5 (the pitch equation is a pendulum in 2 theta);
    // the 2 s RK4 steps and the interpolated crossings add far less.
    const double A = 100.0, B = 300.0, C = 350.0;
    const double n = reference::meanMotion(kRadius);
    const double expected = reference::pitchLibrationPeriod(n, A, B, C);  // about 4235 s

    const double theta0 = 0.01;
    const VECTOR3 up{1, 0, 0}, along{0, 1, 0}, normal{0, 0, 1};
    sim::Mat3 R;  // body x (B) near the flight direction, y (C) the normal, z (A) near the vertical
    const VECTOR3 bx = along * std::cos(theta0) - up * std::sin(theta0), by = normal,
                  bz = up * std::cos(theta0) + along * std::sin(theta0);
    for (int i = 0; i < 3; ++i)
        R(i, 0) = bx[i], R(i, 1) = by[i], R(i, 2) = bz[i];
    sim::BodyState s;
    s.posGlobal = up * kRadius, s.velGlobal = along * (n * kRadius), s.mass = 1000.0;
    s.qBodyToGlobal = sim::fromMatrix(R);
    s.omegaBody = R.tmul(normal * n);
    const sim::BodyLoads loads = freeBody(sim::diagonal({B, C, A}), true);

    // Pitch: the angle of body z from the local vertical, about the orbit normal.
    auto pitch = [&](const sim::BodyState& b) {
        const VECTOR3 axis = sim::toMatrix(b.qBodyToGlobal) * VECTOR3{0, 0, 1};
        const VECTOR3 vertical = unit(b.posGlobal);
        return std::atan2(dotp(crossp(vertical, axis), normal), dotp(vertical, axis));
    };
    const double h = 2.0;
    std::vector<double> upward;  // times of the upward zero crossings [s]
    double t = 0.0, previous = pitch(s);
    while (upward.size() < 4 && t < 10 * expected) {
        s = sim::rk4Step(s, loads, h);
        t += h;
        const double now = pitch(s);
        if (previous < 0 && now >= 0)
            upward.push_back(t - h * now / (now - previous));
        previous = now;
    }
    ASSERT_EQ(upward.size(), 4u);
    const double period = (upward[3] - upward[0]) / 3;
    EXPECT_NEAR(period / expected, 1.0, 1e-4) << "period " << period << " s, expected " << expected << " s";
    // Closer: the pendulum's exact period for the swing phi0 = 2 theta0 leaves only the
    // integration and the interpolation of the crossings, within 1e-6.
    EXPECT_NEAR(period / (expected * reference::pendulumPeriodFactor(2 * theta0)), 1.0, 1e-6);
}
