// Thrust acting on the body as a whole: the torque of a thruster off the centre of
// gravity, against Euler's equation from rest about a principal axis (w = r x F / I t,
// the w x Iw term being zero there), and the centre of gravity of a docked pair following
// the propellant one of them burns (the mass-weighted mean of the two centres), at the
// velocity the host reports for it.

#include <algorithm>

#include "tests/sim/physics/physics_fixture.h"
#include "tests/support/reference_rocket.h"
#include "tests/support/vector_expect.h"

namespace {

// Fires thruster `pos`, `dir` [m, vessel frame] of `v` at full level, `thrust` [N], from
// `tank` at exhaust speed `isp` [m/s], as the main group.
void fire(sim::VesselRecord& v, PROPELLANT_HANDLE tank, const VECTOR3& pos, const VECTOR3& dir, double thrust,
          double isp)
{
    THRUSTER_HANDLE th = v.iface->CreateThruster(pos, dir, thrust, tank, isp);
    v.iface->CreateThrusterGroup(&th, 1, THGROUP_MAIN);
    sim::setThrusterGroupLevel(v, THGROUP_MAIN, 1.0);
}

sim::HostOptions withoutGravityGradient()
{
    sim::HostOptions options;
    options.physics.gravityGradient = false;  // thrust the only torque
    return options;
}

}  // namespace

TEST_F(PhysicsTest, OffAxisThrustTurnsTheVesselAtRCrossFOverI)
{
    // Ball: 1000 kg and moments 1, 2, 3 m² (mass-normalised), with a 1 kg tank: 1001 kg,
    // I = (1001, 2002, 3003) kg m². 10 N at 1e9 m/s burns 1e-8 kg in the second flown.
    const double F = 10.0, M = 1001.0;
    const struct {
        VECTOR3 pos, dir;
        VECTOR3 omega;  // after 1 s from rest [rad/s], body frame: (r x F) / I * 1 s
    } cases[] = {
        {{1, 0, 0}, {0, 0, 1}, {0, -1 * F / (2 * M), 0}},   // r x F = (0, -F, 0)
        {{0, 2, 0}, {1, 0, 0}, {0, 0, -2 * F / (3 * M)}},   // (0, 0, -2F)
        {{0, 0, -3}, {0, 1, 0}, {3 * F / (1 * M), 0, 0}},   // (3F, 0, 0)
        {{0, 0, -5}, {0, 0, 1}, {0, 0, 0}},                 // through the centre: none
    };
    for (const auto& c : cases) {
        sim::Host& h = makeHost(withoutGravityGradient());
        sim::VesselRecord& ball = h.createVessel("Ball", "Ball");
        setState(ball, {r400, 0, 0}, {0, circularSpeed(r400), 0});
        fire(ball, ball.iface->CreatePropellantResource(1.0), c.pos, c.dir, F, 1e9);
        for (int i = 0; i < 10; ++i)
            h.step(0.1);
        // A constant angular acceleration: RK4 is exact but for rounding and the 1e-11
        // of mass burnt.
        EXPECT_VEC_NEAR(ball.state().omegaBody, c.omega, 1e-12) << c.pos.x << " " << c.pos.y << " " << c.pos.z;
    }
}

TEST_F(PhysicsTest, TheCentreOfADockedPairFollowsThePropellantBurnt)
{
    // Base (1000 kg) and Burner (500 kg and 500 kg of propellant) docked along their z
    // axes with their centres 20 m apart; the burner's thruster pushes along that axis
    // through both centres, 1000 N at 100 m/s: 10 kg/s, dry after 50 s.
    tree.write("Config/Vessels/Base.cfg",
               "Mass = 1000\nInertia = 1 1 1\nBEGIN_DOCKLIST\n0 0 10  0 0 1  0 1 0\nEND_DOCKLIST\n");
    tree.write("Config/Vessels/Burner.cfg",
               "Mass = 500\nInertia = 1 1 1\nBEGIN_DOCKLIST\n0 0 -10  0 0 -1  0 1 0\nEND_DOCKLIST\n");
    sim::Host& h = makeHost(withoutGravityGradient());
    sim::VesselRecord& base = h.createVessel("Base", "Base");
    sim::VesselRecord& burner = h.createVessel("Burner", "Burner");
    setState(base, {r400, 0, 0}, {0, circularSpeed(r400), 0});
    setState(burner, {r400, 0, 30}, {0, circularSpeed(r400), 0});
    ASSERT_TRUE(h.dock(*base.docks[0], *burner.docks[0]));
    fire(burner, burner.iface->CreatePropellantResource(500.0), {0, 0, 0}, {0, 0, 1}, 1000.0, 100.0);

    double t = 0.0;
    for (const double until : {0.0, 10.0, 25.0, 49.0, 50.0, 60.0}) {
        for (; t < until - 1e-9; t += 1.0)
            h.step(1.0);
        const double flow = testing_support::reference::propellantFlow(1000.0, 100.0);  // 10 kg/s
        const double propellant = std::max(0.0, 500.0 - flow * until);
        // 10 kg a 1 s step from 500 kg, all whole numbers: 1e-9 kg leaves room for rounding only.
        EXPECT_NEAR(burner.propellants[0]->mass(), propellant, 1e-9) << "at " << until << " s";
        // Centre of the pair on the axis: m_burner * 20 m / (m_base + m_burner) from the
        // base's centre, 10 m when full, 6.667 m when dry.
        const double mBurner = 500.0 + propellant;
        const double fromBase = mBurner * 20.0 / (1000.0 + mBurner);
        VECTOR3 cgBase{}, cgBurner{};
        ASSERT_TRUE(base.iface->GetSuperstructureCG(cgBase));
        ASSERT_TRUE(burner.iface->GetSuperstructureCG(cgBurner));
        EXPECT_VEC_NEAR(cgBase, (VECTOR3{0, 0, fromBase}), 1e-9) << "at " << until << " s";
        EXPECT_VEC_NEAR(cgBurner, (VECTOR3{0, 0, fromBase - 20.0}), 1e-9) << "at " << until << " s";
        // Along the line of the centres the thrust turns nothing.
        EXPECT_VEC_NEAR(base.state().omegaBody, (VECTOR3{0, 0, 0}), 1e-15) << "at " << until << " s";
    }
}

TEST_F(PhysicsTest, ADockedPairsReportedCentreMovesAtItsReportedVelocityThroughABurn)
{
    // The pair of the test above, burning 100 kg/s (1000 N at 10 m/s): the centre of gravity
    // moves 3.33 m through the pair towards the base in 5 s, some 0.67 m/s on top of the
    // members' own motion. The host's body gives a position and a velocity; through the burn
    // the one must be the other's derivative: (p1 - p0) / h against the mean of v0 and v1
    // (the trapezoid rule, whose error here is below 1e-4 m/s at 0.1 s steps).
    tree.write("Config/Vessels/Base.cfg",
               "Mass = 1000\nInertia = 1 1 1\nBEGIN_DOCKLIST\n0 0 10  0 0 1  0 1 0\nEND_DOCKLIST\n");
    tree.write("Config/Vessels/Burner.cfg",
               "Mass = 500\nInertia = 1 1 1\nBEGIN_DOCKLIST\n0 0 -10  0 0 -1  0 1 0\nEND_DOCKLIST\n");
    sim::Host& h = makeHost(withoutGravityGradient());
    sim::VesselRecord& base = h.createVessel("Base", "Base");
    sim::VesselRecord& burner = h.createVessel("Burner", "Burner");
    setState(base, {r400, 0, 0}, {0, circularSpeed(r400), 0});
    setState(burner, {r400, 0, 30}, {0, circularSpeed(r400), 0});
    ASSERT_TRUE(h.dock(*base.docks[0], *burner.docks[0]));
    fire(burner, burner.iface->CreatePropellantResource(500.0), {0, 0, 0}, {0, 0, 1}, 1000.0, 10.0);

    constexpr double kStep = 0.1;  // [s]
    h.step(kStep);                 // the burn under way at both ends of every step below
    VECTOR3 pos = h.bodyOf(base).cgPosGlobal, vel = h.bodyOf(base).cgVelGlobal;
    double largestShift = 0.0;  // of the centre's velocity from the members' [m/s]
    for (int i = 0; i < 40; ++i) {
        h.step(kStep);
        const sim::Body& b = h.bodyOf(base);
        const VECTOR3 moved = (b.cgPosGlobal - pos) / kStep;
        EXPECT_VEC_NEAR(moved, (vel + b.cgVelGlobal) / 2.0, 1e-3) << "step " << i;
        largestShift = std::max(largestShift, length(b.cgVelGlobal - base.state().velGlobal));
        pos = b.cgPosGlobal, vel = b.cgVelGlobal;
    }
    EXPECT_GT(largestShift, 0.5);  // the case holds the fault it guards against

    // Dry, the centre moves with the members again.
    for (int i = 0; i < 15; ++i)
        h.step(kStep);
    ASSERT_DOUBLE_EQ(burner.propellants[0]->mass(), 0.0);
    EXPECT_VEC_NEAR(h.bodyOf(base).cgVelGlobal, base.state().velGlobal, 1e-9);
}
