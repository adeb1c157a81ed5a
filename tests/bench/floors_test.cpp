// Each floor computes what the host and the modules compute in the step it stands beside:
// the lights' sizes, the payload angle, its text and the release decision, and the motion
// of every body, from states of the default scenario.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/cli/commands.h"
#include "app/shared/payload_angle.h"
#include "bench/floor_inputs.h"
#include "payload_release/resource.h"
#include "sim/scenario/scenario_run.h"
#include "tests/support/test_tree.h"
#include "tests/support/vector_expect.h"

namespace {

constexpr double kStep = 0.1;  // the default scenario's step [s]

// The default scenario run to `t` [s]; `before` gets the payload angle one step earlier.
std::unique_ptr<sim::ScenarioRun> runTo(double t, double* before = nullptr)
{
    const std::filesystem::path root = testing_support::buildTree();
    auto run = std::make_unique<sim::ScenarioRun>(root, sim::readScenario(app::defaultScenario(root)));
    double last = NAN, now = NAN;
    run->run({kStep, t}, [&](double) {
        last = now;
        now = app::currentPayloadAngle(run->host(), app::findTether(run->host()));
    });
    if (before)
        *before = last;
    return run;
}

sim::VesselRecord& tetherOf(sim::ScenarioRun& run)
{
    return *app::findTether(run.host()).tether;
}

struct CameraCase {
    const char* name;
    VECTOR3 offset;  // from the tether's centre of gravity, global frame [m]
};

TEST(LightsFloor, SizesAsTheTetherSetsThem)
{
    auto run = runTo(11.0);
    sim::VesselRecord& tether = tetherOf(*run);
    const VECTOR3 catcherLight = tether.state().rotBodyToGlobal * *tether.beacons[0]->pos;
    const CameraCase cases[] = {
        {"scenario's camera, 150 km off", {0.0, 0.0, 150000.0}},
        {"at the centre of gravity", {0.0, 0.0, 0.0}},
        {"20 m from the first catcher light", catcherLight + VECTOR3{20.0, 0.0, 0.0}},
    };
    for (const CameraCase& c : cases) {
        SCOPED_TRACE(c.name);
        run->host().camera().place(tether.state().posGlobal + c.offset);
        bench::World world = bench::worldOf(run->host());
        bench::Lights lights = bench::lightsOf(run->host());
        bench::lightsFloor(world, lights);
        tether.callbacks()->clbkPreStep(11.0, kStep, 61000.5);
        for (std::size_t i = 0; i < bench::kTetherLights; ++i)
            EXPECT_NEAR(lights.size[i], tether.beacons[i]->size, 1e-12 * tether.beacons[i]->size) << "light " << i;
    }
}

TEST(PluginFloor, AngleAndTextAsThePluginShowsThem)
{
    auto run = runTo(11.0);
    sim::Host& host = run->host();
    bench::PluginState plugin = bench::pluginOf(host, true);
    plugin.refreshTimer = 0.1;  // due: the text is written in this call
    EXPECT_FALSE(bench::pluginFloor(bench::worldOf(host), plugin, kStep));
    EXPECT_NEAR(plugin.angle, app::currentPayloadAngle(host, app::findTether(host)), 1e-12);

    // At 0.1-s steps the plug-in writes its text every other step; two calls on the same
    // state leave it written from this state.
    host.plugins().preStep(11.0, kStep, 61000.5);
    host.plugins().preStep(11.0, kStep, 61000.5);
    const auto open = host.dialogs().openDialogs();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(std::string(plugin.text.data()), host.dialogs().text(GetDlgItem(open.front(), IDC_ANGLE_TEXT)));
}

TEST(PluginFloor, TextWrittenAsOftenAsThePluginWritesIt)
{
    auto run = runTo(11.0);
    bench::PluginState plugin = bench::pluginOf(run->host(), true);
    const bench::World world = bench::worldOf(run->host());
    int writes = 0;
    for (int k = 0; k < 10; ++k) {
        plugin.text[0] = '\0';
        bench::pluginFloor(world, plugin, kStep);
        writes += plugin.text[0] != '\0';
    }
    EXPECT_EQ(writes, 5);  // the step after the timer reaches 0.1 s: every second step
}

TEST(PluginFloor, ReleaseDueInTheStepThePluginReleases)
{
    // The release comes at 62.7 s; the steps that start around it.
    int due = 0;
    for (double start : {62.4, 62.5, 62.6, 62.7}) {
        SCOPED_TRACE("step from " + std::to_string(start) + " s");
        double previous = NAN;
        auto run = runTo(start, &previous);
        sim::Host& host = run->host();
        bench::PluginState plugin = bench::pluginOf(host, true);
        plugin.previous = previous;
        const bool floorDue = bench::pluginFloor(bench::worldOf(host), plugin, kStep);
        host.step(kStep);
        const bool released = app::findTether(host).payloadPort->mate == nullptr;
        EXPECT_EQ(floorDue, released);
        due += floorDue;
    }
    EXPECT_EQ(due, 1);
}

struct StepCase {
    const char* name;
    double start;  // [s]
    std::size_t bodies;
};

TEST(HostStepFloor, StatesAsTheHostStepsThem)
{
    const StepCase cases[] = {
        {"payload docked, dialog open", 9.5, 1},
        {"after the release", 70.0, 2},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = runTo(c.start);
        sim::Host& host = run->host();
        bench::HostStep floor = bench::hostStepOf(host, false);
        ASSERT_EQ(floor.bodies.size(), c.bodies);
        for (int k = 1; k <= 20; ++k) {
            SCOPED_TRACE("step " + std::to_string(k));
            bench::hostStepFloor(floor, kStep);
            host.step(kStep);
            for (std::size_t i = 0; i < host.vesselCount(); ++i) {
                const sim::KinematicState& s = host.vesselAt(i)->state();
                const bench::PlainVessel& v = floor.world.vessels[i];
                EXPECT_VEC_NEAR(v.pos, s.posGlobal, 1e-5);
                EXPECT_VEC_NEAR(v.vel, s.velGlobal, 1e-8);
                for (int r = 0; r < 3; ++r)
                    for (int col = 0; col < 3; ++col)
                        EXPECT_NEAR(v.R(r, col), s.rotBodyToGlobal(r, col), 1e-12);
                EXPECT_EQ(floor.visualShown[i] != 0, host.visuals().visualOf(*host.vesselAt(i)) != nullptr);
            }
            EXPECT_EQ(floor.captures, 0);
            EXPECT_VEC_NEAR(floor.world.camera, host.camera().posGlobal(), 1e-5);
            const sim::VesselRecord& tether = tetherOf(*run);
            for (std::size_t i = 0; i < bench::kTetherLights; ++i)
                EXPECT_NEAR(floor.lights.size[i], tether.beacons[i]->size, 1e-9 * tether.beacons[i]->size);
        }
    }
}

TEST(HostStepFloor, PortsInReachCapturedAsTheHostCapturesThem)
{
    // After the release, the payload's port put on the catcher's free port 4, moving with
    // it; a short step, so that the port's turn with the spinning tether stays well within
    // the capture distance.
    constexpr double kShortStep = 0.01;  // [s]
    auto run = runTo(70.0);
    sim::Host& host = run->host();
    sim::VesselRecord& tether = tetherOf(*run);
    HostDock& port = *app::findTether(host).payloadPort;
    ASSERT_EQ(port.mate, nullptr);
    sim::VesselRecord& payload = *host.findVessel("Canister");
    const VECTOR3 portPos = tether.state().rotBodyToGlobal * port.pos + tether.state().posGlobal;
    payload.changeState().posGlobal = portPos - payload.state().rotBodyToGlobal * payload.docks[0]->pos;
    payload.changeState().velGlobal = tether.state().velGlobal + crossp(tether.state().rotBodyToGlobal * tether.state().omegaBody, portPos - tether.state().posGlobal);

    bench::HostStep floor = bench::hostStepOf(host, false);
    bench::hostStepFloor(floor, kShortStep);
    host.step(kShortStep);
    ASSERT_NE(port.mate, nullptr) << "the host captured nothing";
    EXPECT_EQ(floor.captures, 1);
}

}  // namespace
