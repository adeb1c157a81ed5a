// Superstructures: docking alignment, conservation of momentum and angular momentum when
// ports join and part (release is internal to the system), the motion members share, and
// capture of ports that meet. References: rigid-body kinematics v = v_cg + w x r, the
// momenta of tests/support/reference_momenta.h and the apoapsis of reference_orbits.h.

#include <utility>

#include "sim/physics/composite.h"
#include "sim/physics/docking.h"
#include "sim/physics/orbit.h"
#include "tests/sim/physics/physics_fixture.h"
#include "tests/support/vector_expect.h"

namespace {

using testing_support::reference::Momenta;

// Both momenta kept to 1e-9 of themselves: the joining and the parting change them only by
// rounding, where the lighter member's share (1e-3 of the momentum) lost would show.
void expectSameMomenta(const Momenta& a, const Momenta& b)
{
    EXPECT_LT(length(a.momentumGlobal - b.momentumGlobal), 1e-9 * length(a.momentumGlobal));
    EXPECT_LT(length(a.angularMomentumGlobal - b.angularMomentumGlobal), 1e-9 * length(a.angularMomentumGlobal));
}

}  // namespace

class SpinningPair : public PhysicsTest {
protected:
    // Anchor and tip in a 400 km orbit, docked, the tip 91 km above the joint centre of
    // gravity, spinning at `omega` [rad/s] about the orbit normal so the tip moves prograde.
    void build(double omega, sim::HostOptions options = {})
    {
        sim::Host& h = makeHost(options);
        anchor = &h.createVessel("Anchor", "Anchor");
        tip = &h.createVessel("Tip", "Tip");
        // Body z radial (global +x), body x along the orbit normal (global +z).
        R = sim::Mat3::identity();
        const VECTOR3 bx{0, 0, 1}, by{0, -1, 0}, bz{1, 0, 0};
        for (int i = 0; i < 3; ++i)
            R(i, 0) = bx[i], R(i, 1) = by[i], R(i, 2) = bz[i];
        setState(*anchor, {r400, 0, 0}, {0, 0, 0}, R);
        setState(*tip, {r400 + 5000, 0, 0}, {0, 0, 0});
        ASSERT_TRUE(h.dock(*anchor->docks[0], *tip->docks[0]));
        // Now set the joint motion: centre on the circular orbit, spinning at omega.
        sim::Composite c;
        c.build(std::vector<sim::VesselRecord*>{anchor, tip});
        const VECTOR3 cgTarget{r400, 0, 0}, vcg{0, circularSpeed(r400), 0}, w{0, 0, omega};
        const VECTOR3 shift = cgTarget - c.cgPosGlobal;
        for (auto* v : {anchor, tip}) {
            v->changeState().posGlobal += shift;
            v->changeState().velGlobal = vcg + crossp(w, v->state().posGlobal - cgTarget);
            v->changeState().omegaBody = v->state().rotBodyToGlobal.tmul(w);
        }
    }
    sim::VesselRecord* anchor = nullptr;
    sim::VesselRecord* tip = nullptr;
    sim::Mat3 R;
};

TEST_F(SpinningPair, DockingAlignsThePorts)
{
    build(0.0);
    const HostDock& a = *anchor->docks[0];
    const HostDock& b = *tip->docks[0];
    // Positions of 7e6 m round at 1e-9 m, unit vectors at 1e-16: 1e-6 m and 1e-12 asked.
    EXPECT_VEC_NEAR(sim::portPosGlobal(a), sim::portPosGlobal(b), 1e-6);
    EXPECT_VEC_NEAR(sim::portDirGlobal(a), -sim::portDirGlobal(b), 1e-12);
    EXPECT_VEC_NEAR(anchor->state().rotBodyToGlobal * a.rot, tip->state().rotBodyToGlobal * b.rot, 1e-12);
    // The tip is 91000 m above the joint centre: 91091 * 1e6 / (1e6 + 1000) from the anchor.
    EXPECT_NEAR(length(tip->state().posGlobal - VECTOR3{r400, 0, 0}), 91000.0, 1e-6);
    EXPECT_EQ(anchor->iface->DockingStatus(0), 1u);
}

TEST_F(PhysicsTest, JoiningConservesMomentumAndAngularMomentum)
{
    sim::Host& h = makeHost();
    auto& anchor = h.createVessel("Anchor", "Anchor");
    auto& tip = h.createVessel("Tip", "Tip");
    // The tip already sits at the anchor's port, aligned, but moves and spins differently.
    setState(anchor, {r400, 0, 0}, {0, 7000, 0}, sim::Mat3::identity(), {0.001, 0.002, 0.0});
    sim::Mat3 flip;  // tip z opposite anchor z, y parallel
    flip(0, 0) = -1, flip(2, 2) = -1;
    setState(tip, {r400, 0, 91091}, {3, 7010, -1}, flip, {0.1, 0, 0.2});
    const Momenta before = momentaOf({&anchor, &tip});
    ASSERT_TRUE(h.dock(*anchor.docks[0], *tip.docks[0]));
    const Momenta after = momentaOf({&anchor, &tip});
    expectSameMomenta(before, after);
    EXPECT_LT(after.kineticEnergy, before.kineticEnergy);  // an inelastic join
    EXPECT_VEC_NEAR(tip.state().posGlobal, (VECTOR3{r400, 0, 91091}), 1e-6);  // no move was needed
    // The event gives both vessels' state vectors as the join left them.
    const auto* dock = h.events().all().back().as<sim::DockEvent>();
    ASSERT_NE(dock, nullptr);
    for (const auto& [given, v] : {std::pair{dock->vessel, &anchor}, std::pair{dock->mate, &tip}}) {
        EXPECT_VEC_NEAR(given.posGlobal, v->state().posGlobal, 0.0) << v->name();
        EXPECT_VEC_NEAR(given.velGlobal, v->state().velGlobal, 0.0) << v->name();
    }
    EXPECT_GT(length(dock->mate.velGlobal - VECTOR3{3, 7010, -1}), 0.5);  // not the states before
}

TEST_F(SpinningPair, MembersShareTheMotionOfTheWhole)
{
    build(0.015);
    for (int i = 0; i < 50; ++i)
        host->step(0.1);
    // Each member's velocity is the whole's v_cg + w x r; both report the same centre.
    sim::Composite c;
    c.build(std::vector<sim::VesselRecord*>{anchor, tip});
    const VECTOR3 w = anchor->state().rotBodyToGlobal * anchor->state().omegaBody;
    EXPECT_NEAR(length(w), 0.015, 1e-6);
    EXPECT_VEC_NEAR(tip->state().velGlobal, c.cgVelGlobal + crossp(w, tip->state().posGlobal - c.cgPosGlobal), 1e-9);
    VECTOR3 cgA{}, cgT{};
    EXPECT_TRUE(anchor->iface->GetSuperstructureCG(cgA));
    EXPECT_TRUE(tip->iface->GetSuperstructureCG(cgT));
    VECTOR3 gA{}, gT{};
    anchor->iface->Local2Global(cgA, gA);
    tip->iface->Local2Global(cgT, gT);
    EXPECT_VEC_NEAR(gA, c.cgPosGlobal, 1e-6);
    EXPECT_VEC_NEAR(gT, c.cgPosGlobal, 1e-6);
    VESSELSTATUS2 vs{};
    vs.version = 2;
    tip->iface->GetStatusEx(&vs);
    EXPECT_VEC_NEAR(vs.rvel, tip->state().velGlobal, 0.0);
}

TEST_F(SpinningPair, UndockingKeepsEachPartsVelocityAndSharesTheSeparation)
{
    build(0.015);  // default separation speed 0.2 m/s
    host->step(0.1);
    const Momenta before = momentaOf({anchor, tip});
    const VECTOR3 tipVel = tip->state().velGlobal, anchorVel = anchor->state().velGlobal;
    const VECTOR3 axis = sim::portDirGlobal(*anchor->docks[0]);
    ASSERT_TRUE(anchor->iface->Undock(0));
    EXPECT_EQ(anchor->iface->DockingStatus(0), 0u);
    const double M = 1e6 + 1000;
    // Shares of 0.2 m/s in inverse proportion to the masses (momentum kept), added to
    // speeds of 8e3 m/s: rounding at 1e-12 m/s, 1e-9 asked.
    EXPECT_VEC_NEAR(tip->state().velGlobal, tipVel + axis * (0.2 * 1e6 / M), 1e-9);
    EXPECT_VEC_NEAR(anchor->state().velGlobal, anchorVel - axis * (0.2 * 1000 / M), 1e-9);
    // The separation acts along the line of the two centres: both momenta are kept.
    expectSameMomenta(before, momentaOf({anchor, tip}));
    // Each part keeps the whole's angular velocity.
    EXPECT_VEC_NEAR(tip->state().rotBodyToGlobal * tip->state().omegaBody, anchor->state().rotBodyToGlobal * anchor->state().omegaBody, 1e-15);
    // The event gives both parts' state vectors as they fly apart.
    const auto* undock = host->events().all().back().as<sim::UndockEvent>();
    ASSERT_NE(undock, nullptr);
    EXPECT_VEC_NEAR(undock->vesselAfter.posGlobal, anchor->state().posGlobal, 0.0);
    EXPECT_VEC_NEAR(undock->vesselAfter.velGlobal, anchor->state().velGlobal, 0.0);
    EXPECT_VEC_NEAR(undock->matePosGlobal, tip->state().posGlobal, 0.0);
    EXPECT_VEC_NEAR(undock->mateVelGlobal, tip->state().velGlobal, 0.0);
    EXPECT_FALSE(anchor->iface->Undock(0));  // nothing left to undock
}

TEST_F(SpinningPair, ReleaseWithoutSeparationIsInternal)
{
    sim::HostOptions options;
    options.docking.separationSpeed = 0.0;
    build(0.015, options);
    const Momenta before = momentaOf({anchor, tip});
    ASSERT_TRUE(tip->iface->Undock(0));
    const Momenta after = momentaOf({anchor, tip});
    expectSameMomenta(before, after);
    // Each part moves on as it moved in the whole: the energy changes by rounding only.
    EXPECT_NEAR(after.kineticEnergy / before.kineticEnergy, 1.0, 1e-12);
}

TEST_F(SpinningPair, ReleaseAtTheTopOfTheSwingReachesTheWorkedApoapsis)
{
    // Worked figure: centre in a 400 km circular orbit (7672.6 m/s), tip 91 km above it,
    // w = 0.015 rad/s: release speed 7672.6 + 0.015 * 91000 = 9037.6 m/s at 491 km,
    // apoapsis r_a = r_p^2 v_p^2 / (2 mu - r_p v_p^2), altitude about 9876 km.
    sim::HostOptions options;
    options.docking.separationSpeed = 0.0;
    build(0.015, options);
    ASSERT_TRUE(tip->iface->Undock(0));
    // The rest moves on at v' = (M v_cg - m v_p) / (M - m), from momentum conservation,
    // with v_cg the circular speed along +y and v_p = v_cg + w x r = v_cg + 0.015 * 91000
    // along +y (tip at 91000 m on +x, w on +z): 1.365 m/s slower than circular.
    const double M = 1e6 + 1000, m = 1000;
    const VECTOR3 vcg{0, circularSpeed(r400), 0};
    const VECTOR3 vTip = vcg + VECTOR3{0, 0.015 * 91000, 0};
    // Speeds of 9e3 m/s built of sums and products: rounding at 1e-12 m/s, 1e-9 asked.
    EXPECT_VEC_NEAR(tip->state().velGlobal, vTip, 1e-9);
    EXPECT_VEC_NEAR(anchor->state().velGlobal, (M * vcg - m * vTip) / (M - m), 1e-9);
    const double rp = length(tip->state().posGlobal), vp = length(tip->state().velGlobal);
    EXPECT_NEAR(vp, 9037.6, 0.1);                        // the worked figure, to its last digit
    EXPECT_NEAR(rp - sim::earth::radius, 491e3, 1e-3);  // placed there by build(), to rounding
    const double ra = testing_support::reference::apoapsisFromPeriapsis(rp, vp);
    EXPECT_NEAR((ra - sim::earth::radius) / 1e3, 9876.0, 1.0);  // the worked figure, to its last digit

    // Fly the tip to apoapsis, half its orbit, and take the highest radius reached: the
    // 5 s samples fall within (v_a 2.5 s)^2 / (2 r_a) < 3 m of the top (v_a 3.8 km/s at
    // r_a 16 250 km), and RK4 at 5 s is good to far less than the 50 m allowed.
    const double half = sim::orbitOf(tip->state().posGlobal, tip->state().velGlobal).period / 2;
    double highest = 0.0;
    for (double t = 0; t < half + 60; t += 5.0) {
        host->step(5.0);
        highest = std::max(highest, length(tip->state().posGlobal));
    }
    EXPECT_NEAR(highest, ra, 50.0);
}

TEST_F(PhysicsTest, PartedPortsAreNotRecapturedForASecond)
{
    sim::HostOptions options;
    options.docking.separationSpeed = 0.0;
    sim::Host& h = makeHost(options);
    auto& anchor = h.createVessel("Anchor", "Anchor");
    auto& tip = h.createVessel("Tip", "Tip");
    setState(anchor, {r400, 0, 0}, {0, circularSpeed(r400), 0});
    setState(tip, {r400 + 1000, 0, 0}, {0, circularSpeed(r400), 0});
    ASSERT_TRUE(h.dock(*anchor.docks[0], *tip.docks[0]));
    ASSERT_TRUE(h.undock(*anchor.docks[0]));
    // Without separation the ports stay together; capture waits for the suppression time.
    for (int i = 0; i < 9; ++i)
        h.step(0.1);
    EXPECT_EQ(anchor.iface->DockingStatus(0), 0u);
    for (int i = 0; i < 3; ++i)
        h.step(0.1);
    EXPECT_EQ(anchor.iface->DockingStatus(0), 1u);
}
