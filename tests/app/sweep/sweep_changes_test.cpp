// A run's values set onto the bundled scenario's host: each change moves the docked whole
// as one rigid body and does what its parameter says, and nothing else.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "app/sweep/changes.h"
#include "sim/records/body.h"
#include "sim/records/vessel_record.h"
#include "sim/physics/earth.h"
#include "sim/scenario/scenario_run.h"
#include "tests/support/test_tree.h"

namespace {

using app::sweep::Parameter;
using app::sweep::Plan;
using app::sweep::Quantity;
using testing_support::buildTree;

constexpr double kDeg = std::numbers::pi / 180.0;

struct Whole {
    VECTOR3 cg, cgVel, omega, payloadOffset, payloadVel;  // the payload relative to the centre of gravity
    double tetherMass;
};

Whole measure(sim::Host& host)
{
    const sim::VesselRecord& tether = *host.findVessel("Veskar1");
    const sim::VesselRecord& payload = *host.findVessel("Canister");
    const sim::Body& b = host.bodyOf(tether);
    return {b.cgPosGlobal, b.cgVelGlobal, b.omegaGlobal, payload.state().posGlobal - b.cgPosGlobal,
            payload.state().velGlobal - b.cgVelGlobal, tether.emptyMass()};
}

// The bundled scenario with one parameter set to `value`.
Whole changed(Quantity q, const char* vessel, double value, Whole& before)
{
    sim::ScenarioRun run(buildTree(), sim::readScenario(buildTree() / "Scenarios" / "Veskar" / "payload-release.scn"));
    before = measure(run.host());
    Plan plan;
    plan.parameters.push_back(Parameter{"", vessel, q, {value}});
    app::sweep::applyValues(run.host(), plan, {value});
    return measure(run.host());
}

void expectNear(const VECTOR3& a, const VECTOR3& b, double tolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(SweepChanges, SpinScalesTheWholesRotationAboutItsCentreOfGravity)
{
    Whole before;
    const Whole after = changed(Quantity::Spin, "Canister", 1.5, before);  // set through the payload, as a member
    EXPECT_NEAR(length(after.omega), 1.5 * kDeg, 1e-15);
    EXPECT_NEAR(dotp(unit(after.omega), unit(before.omega)), 1.0, 1e-15);
    expectNear(after.cg, before.cg, 1e-6);
    expectNear(after.cgVel, before.cgVel, 1e-9);
    expectNear(after.payloadOffset, before.payloadOffset, 1e-6);
    expectNear(after.payloadVel, crossp(after.omega, after.payloadOffset), 1e-6);
}

TEST(SweepChanges, SwingTurnsTheWholeAboutItsSpinAxisInTheSenseOfTheSpin)
{
    Whole before;
    const Whole after = changed(Quantity::Swing, "Veskar1", 90.0, before);
    expectNear(after.cg, before.cg, 1e-6);
    expectNear(after.cgVel, before.cgVel, 1e-9);
    expectNear(after.omega, before.omega, 1e-15);
    // A quarter turn forward: where the spin moves the payload now, it is then.
    const VECTOR3 ahead = crossp(unit(before.omega), before.payloadOffset);
    expectNear(after.payloadOffset, ahead, 1e-6);
    expectNear(after.payloadVel, crossp(after.omega, after.payloadOffset), 1e-6);
}

TEST(SweepChanges, AltitudePutsTheCentreOfGravityOnACircleInItsPlaneAndPlace)
{
    Whole before;
    const Whole after = changed(Quantity::Altitude, "Veskar1", 600.0, before);
    const double r = sim::earth::radius + 600e3;
    EXPECT_NEAR(length(after.cg), r, 1e-6);
    EXPECT_NEAR(length(after.cgVel), std::sqrt(sim::earth::mu / r), 1e-9);
    EXPECT_NEAR(dotp(after.cg, after.cgVel), 0.0, 1e-3);
    EXPECT_NEAR(dotp(unit(after.cg), unit(before.cg)), 1.0, 1e-15);  // same place along the orbit
    EXPECT_NEAR(dotp(unit(crossp(after.cg, after.cgVel)), unit(crossp(before.cg, before.cgVel))), 1.0, 1e-15);
    expectNear(after.payloadOffset, before.payloadOffset, 1e-6);  // rigid
    expectNear(after.payloadVel, before.payloadVel, 1e-9);
}

TEST(SweepChanges, MassSetsTheEmptyMassAndAWholeBelowTheGroundIsRefused)
{
    Whole before;
    const Whole after = changed(Quantity::Mass, "Veskar1", 100000.0, before);
    EXPECT_EQ(after.tetherMass, 100000.0);
    EXPECT_NE(before.tetherMass, 100000.0);
    // The tether's own centre of gravity is 0.39 km below the whole's, the payload hanging above.
    EXPECT_THROW(changed(Quantity::Altitude, "Veskar1", 0.1, before), std::runtime_error);
    EXPECT_NO_THROW(changed(Quantity::Altitude, "Veskar1", 0.5, before));
}

}  // namespace
