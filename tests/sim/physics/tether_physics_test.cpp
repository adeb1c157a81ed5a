// The real tether in flight: the camera following it and the beacon sizes following the
// camera, and a payload caught at the catcher of a spinning tether (momentum and angular
// momentum conserved, as in any internal collision).

#include <cmath>

#include <gtest/gtest.h>

#include "sim/physics/composite.h"
#include "sim/physics/docking.h"
#include "sim/physics/earth.h"
#include "sim/core/host.h"
#include "tests/sim/physics/physics_fixture.h"
#include "tests/support/test_tree.h"
#include "tests/support/vector_expect.h"

namespace {

constexpr double r400 = sim::earth::radius + 400e3;

}  // namespace

TEST(TetherInFlight, BeaconSizesFollowTheCameraThatFollowsTheTether)
{
    sim::Host host(testing_support::buildTree());
    sim::VesselRecord& tether = host.createVessel("T", "Veskar");
    tether.changeState().posGlobal = {r400, 0, 0};
    tether.changeState().velGlobal = {0, testing_support::reference::circularSpeed(r400), 0};
    host.setFocus(tether);
    host.followFocus({0, 0, 20000});  // 20 km off the centre of gravity, along global z

    for (int i = 0; i < 100; ++i)
        host.step(0.1);
    // The camera moved with the tether (about 77 km along its orbit).
    EXPECT_VEC_NEAR(host.camera().posGlobal(), tether.state().posGlobal + VECTOR3{0, 0, 20000}, 1e-6);
    EXPECT_GT(length(tether.state().posGlobal - VECTOR3{r400, 0, 0}), 70e3);

    // One more step: the pre-step sizes each light by its distance from the camera as the
    // last step left it, with the tether where the last step left it.
    const VECTOR3 camera = host.camera().posGlobal();
    const sim::KinematicState seen = tether.state();
    host.step(0.1);
    // End-mass light 0 (kind 4, exponent 0.7), 29 km up the tether and so ~9 km from the
    // camera: 0.7 (d / 50)^0.7.
    const BEACONLIGHTSPEC& light = *tether.beacons[14];
    const double d = length(seen.rotBodyToGlobal * *light.pos + seen.posGlobal - camera);
    EXPECT_GT(d, 8e3);
    EXPECT_NEAR(light.size, 0.7 * std::pow(d / 50.0, 0.7), 1e-9);
}

TEST(TetherInFlight, CatchingAPayloadConservesMomentumAndAngularMomentum)
{
    sim::Host host(testing_support::buildTree());
    sim::VesselRecord& tether = host.createVessel("T", "Veskar");
    sim::VesselRecord& payload = host.createVessel("P", "Payload");
    // The tether spins about global z (its body x) with its z axis radial.
    sim::Mat3 R;
    const VECTOR3 bx{0, 0, 1}, by{0, -1, 0}, bz{1, 0, 0};
    for (int i = 0; i < 3; ++i)
        R(i, 0) = bx[i], R(i, 1) = by[i], R(i, 2) = bz[i];
    const VECTOR3 w{0, 0, 0.015};
    const VECTOR3 vcg{0, testing_support::reference::circularSpeed(r400), 0};
    tether.changeState() = {{r400, 0, 0}, vcg, R, R.tmul(w)};
    // The payload is put at the catcher's port, aligned, by docking it once and letting
    // go without a push: the catch below then moves nothing, only velocities change.
    const VECTOR3 port = sim::portPosGlobal(*tether.docks[4]);
    payload.changeState().posGlobal = port - VECTOR3{0, 0, 1} + VECTOR3{-0.05, 0, 0};
    ASSERT_TRUE(host.dock(*tether.docks[4], *payload.docks[0]));
    ASSERT_TRUE(sim::detachPorts(*tether.docks[4]));
    // It comes in with its own velocity, 37 m/s off the catcher's, and its own spin.
    payload.changeState().velGlobal = vcg + crossp(w, port - tether.state().posGlobal) + VECTOR3{30, -20, 10};
    payload.changeState().omegaBody = {0.1, 0, 0.05};
    const sim::KinematicState tetherBefore = tether.state(), payloadBefore = payload.state();
    const testing_support::reference::Momenta before = momentaOf({&tether, &payload});

    ASSERT_TRUE(host.dock(*tether.docks[4], *payload.docks[0]));
    const testing_support::reference::Momenta after = momentaOf({&tether, &payload});
    // Nothing moved; the totals are kept to rounding (1e-15 of them with this compiler).
    // The smallest share in them is the payload's own spin, 2000 kg x 1.5 m² x 0.1 rad/s
    // = 300 kg m²/s of 5.1e12 (6e-11); its motion relative to the catcher carries 7.5e4
    // kg m/s of 2.3e9 and some 4e9 kg m²/s. 1e-12 of the totals would miss none of them.
    EXPECT_VEC_NEAR(tether.state().posGlobal, tetherBefore.posGlobal, 1e-9);
    EXPECT_VEC_NEAR(payload.state().posGlobal, payloadBefore.posGlobal, 1e-6);
    EXPECT_LT(length(after.momentumGlobal - before.momentumGlobal), 1e-12 * length(before.momentumGlobal));
    EXPECT_LT(length(after.angularMomentumGlobal - before.angularMomentumGlobal), 1e-12 * length(before.angularMomentumGlobal));
    EXPECT_LT(after.kineticEnergy, before.kineticEnergy);  // an inelastic catch
    // Both now turn together, and each moves with the whole: v = v_cg + w x r.
    const VECTOR3 wTether = tether.state().rotBodyToGlobal * tether.state().omegaBody;
    EXPECT_VEC_NEAR(wTether, payload.state().rotBodyToGlobal * payload.state().omegaBody, 1e-12);
    sim::Composite whole;
    whole.build(std::vector<sim::VesselRecord*>{&tether, &payload});
    EXPECT_VEC_NEAR(payload.state().velGlobal, whole.cgVelGlobal + crossp(wTether, payload.state().posGlobal - whole.cgPosGlobal), 1e-9);
}
