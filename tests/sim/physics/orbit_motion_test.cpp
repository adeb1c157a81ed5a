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
    const sim::OrbitElements start = sim::orbitOf(ball.state().posGlobal, ball.state().velGlobal);
    const double dt = 10.0;
    const int steps = static_cast<int>(10 * start.period / dt);
    for (int i = 0; i < steps; ++i)
        h.step(dt);
    const sim::OrbitElements end = sim::orbitOf(ball.state().posGlobal, ball.state().velGlobal);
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
    EXPECT_LT(length(expected.pos - ball.state().posGlobal), 1.0) << "after " << h.simTime() << " s";
    EXPECT_LT(length(expected.vel - ball.state().velGlobal), 1e-3);
}

TEST_F(PhysicsTest, VesselsBelowTheSurfaceAreHeld)
{
    sim::Host& h = makeHost();
    sim::VesselRecord& ball = h.createVessel("Ball", "Ball");
    h.step(1.0);
    EXPECT_VEC_NEAR(ball.state().posGlobal, (VECTOR3{0, 0, 0}), 0.0);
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

TEST(OrbitElements, KeplerPropagationAgreesWithTheUniversalVariableReference)
{
    // The host's propagation by the eccentric anomaly (which draws the orbits of a run's
    // plot) against the reference's by the universal anomaly, on ellipses from circular
    // to e = 0.7, inclined, over a fraction of an orbit to several.
    const double r = sim::earth::radius + 400e3, v = reference::circularSpeed(r);
    const struct {
        const char* name;
        VECTOR3 pos, vel;
    } cases[] = {
        {"circular", {r, 0, 0}, {0, v, 0}},
        {"5 % above circular speed", {r, 0, 0}, {0, 1.05 * v, 0}},
        {"e = 0.7, inclined, off the apsides", {0.6 * r, 0.8 * r, 0.1 * r}, {-0.5 * 1.3 * v, 0.2 * 1.3 * v, 0.84 * 1.3 * v}},
        {"slower than circular, climbing", {r, 0, 0}, {300.0, 0.8 * v, 100.0}},
    };
    for (const auto& c : cases) {
        const sim::OrbitElements o = sim::orbitOf(c.pos, c.vel);
        ASSERT_TRUE(o.bound()) << c.name;
        for (const double orbits : {0.01, 0.37, 1.0, 4.6}) {
            const double t = orbits * o.period;
            VECTOR3 pos{}, vel{};
            sim::keplerPropagate(c.pos, c.vel, t, pos, vel);
            const reference::TwoBodyState expected = reference::propagateTwoBody(c.pos, c.vel, t);
            // Both solve their equation to rounding: they agree to under a micrometre and
            // 1e-9 m/s here (radii of 7e6 m, a few turns of anomaly). 1e-4 m and 1e-7 m/s
            // leave room for other compilers; an anomaly off by a microradian shows at 7 m.
            EXPECT_LT(length(pos - expected.pos), 1e-4) << c.name << ", " << orbits << " orbits";
            EXPECT_LT(length(vel - expected.vel), 1e-7) << c.name << ", " << orbits << " orbits";
        }
    }
}
