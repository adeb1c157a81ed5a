// Translational motion against two-body references: conservation laws, and the motion and
// elements of tests/support/reference_orbits.h (Curtis, Ch. 2 and 3).

#include "sim/physics/orbit.h"
#include "tests/sim/physics/physics_fixture.h"
#include "tests/support/reference_orbits.h"
#include "tests/support/vector_expect.h"

namespace reference = testing_support::reference;

TEST_F(PhysicsTest, TenOrbitsConserveEnergyMomentumAndEccentricityVector)
{
    sim::Host& h = makeHost();
    sim::VesselRecord& ball = h.createVessel("Ball", "Ball");
    // An ellipse: 400 km perigee, 5 % above circular speed.
    setState(ball, {r400, 0, 0}, {0, 1.05 * circularSpeed(r400), 0});
    const sim::OrbitElements start = sim::orbitOf(ball.state.posGlobal, ball.state.velGlobal);
    const double dt = 10.0;
    const int steps = static_cast<int>(10 * start.period / dt);
    for (int i = 0; i < steps; ++i)
        h.step(dt);
    const sim::OrbitElements end = sim::orbitOf(ball.state.posGlobal, ball.state.velGlobal);
    // RK4 at 10 s: the relative energy error stays below 1e-9 over ten orbits.
    EXPECT_LT(std::abs((end.energy - start.energy) / start.energy), 1e-9);
    EXPECT_LT(length(end.h - start.h) / length(start.h), 1e-9);
    EXPECT_LT(length(end.eVector - start.eVector), 1e-8);

    // State after the run against two-body motion by the universal Kepler's equation. RK4
    // at 10 s leaves a phase error along the track of about 0.2 m after the ten orbits
    // (6 500 steps), within the metre asked; the velocity error is that times the orbit
    // rate (1e-3 rad/s), 2e-4 m/s, within the mm/s asked.
    const reference::TwoBodyState expected =
        reference::propagateTwoBody({r400, 0, 0}, {0, 1.05 * circularSpeed(r400), 0}, h.simTime());
    EXPECT_LT(length(expected.pos - ball.state.posGlobal), 1.0) << "after " << h.simTime() << " s";
    EXPECT_LT(length(expected.vel - ball.state.velGlobal), 1e-3);
}

TEST_F(PhysicsTest, VesselsBelowTheSurfaceAreHeld)
{
    sim::Host& h = makeHost();
    sim::VesselRecord& ball = h.createVessel("Ball", "Ball");
    h.step(1.0);
    EXPECT_VEC_NEAR(ball.state.posGlobal, (VECTOR3{0, 0, 0}), 0.0);
}

TEST(OrbitElements, CircularAndOpenOrbits)
{
    const double r = sim::earth::radius + 400e3;
    const double v = reference::circularSpeed(r);
    const sim::OrbitElements c = sim::orbitOf({r, 0, 0}, {0, v, 0});
    // Rounding only: e is a difference of terms of order 1, the radii carry 1e-16 of r.
    EXPECT_NEAR(c.eccentricity, 0.0, 1e-12);
    EXPECT_NEAR(c.periapsis, r, 1e-3);
    EXPECT_NEAR(c.apoapsis, r, 1e-3);
    // T = 2 pi sqrt(r^3 / mu) = 2 pi sqrt(6771000^3 / 3.986004418e14) = 5544.86 s; the
    // figure written here to 0.01 s, the reference's to rounding.
    EXPECT_NEAR(c.period, 5544.86, 0.01);
    EXPECT_NEAR(c.period, reference::orbitPeriod(r), 1e-9 * c.period);
    const sim::OrbitElements esc = sim::orbitOf({r, 0, 0}, {0, std::sqrt(2.0) * v * 1.01, 0});
    EXPECT_FALSE(esc.bound());
    EXPECT_TRUE(std::isinf(esc.apoapsis));
}
