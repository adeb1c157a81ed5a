// Small hand-made reports and samples for the renderers' tests: a docked whole (Veskar1 +
// Canister) listed around a free vessel on an open orbit whose name holds an escape byte,
// a release, an undocking that is none, and events left out. The figures are round, and
// no orbit agrees with its state: a renderer that computes an orbit or an altitude of its
// own, rather than giving the one it was handed, shows it.
#pragma once

#include <limits>
#include <string>

#include "app/reports/run_report_model.h"
#include "app/reports/run_samples.h"

namespace testing_support {

inline const std::string kShade = "Sh\x1b" "ade1";  // a name with an escape byte
inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

inline sim::Orbit circle400()
{
    return {true, 400e3, 400e3, 0.0, 6771e3, 5544.0};
}

inline sim::Orbit openOrbit()
{
    return {false, 300e3, kInfinity, 1.25, -2e7, kInfinity};
}

inline sim::UndockEvent undock(std::string vessel, std::string vesselClass, int port, std::string mate, int matePort)
{
    sim::UndockEvent e;
    e.ports = {std::move(vessel), port, std::move(mate), matePort};
    e.vesselClass = std::move(vesselClass);
    e.vesselAfter = {{static_cast<double>(port), 0, 0}, {0, 1, 0}};
    e.matePosGlobal = {static_cast<double>(matePort), 0, 1};
    e.mateVelGlobal = {0, 2, 0};
    return e;
}

inline app::RunReport fixtureReport()
{
    app::RunReport r;
    r.scenario = "Scenarios/Test/fixture.scn";
    r.title = "A fixture";
    r.step = 0.1;
    r.endTime = 100.0;
    r.events = {
        {{5.0, sim::ActionEvent{"click 1 (due at 4.95 s)", 4.95}}, {}},
        {{5.0, sim::CommandEvent{"Veskar Payload Release"}}, {}},
        {{5.0, sim::DialogOpenEvent{"Release \xB0"}}, {}},  // Windows-1252: a degree sign
        {{10.0, sim::ControlTextEvent{"Disarm"}}, {}},
        {{20.0, sim::DockEvent{{kShade, 1, "Canister", 2}, {{1, 2, 3}, {4, 5, 6}}, {{7, 8, 9}, {10, 11, 12}}}}, {}},
        {{30.0, undock(kShade, "QRM_Shade", 1, "Canister", 2)}, {}},
        {{62.7, undock("Veskar1", "Veskar", 4, "Canister", 0)}, 0.001},
        {{62.7, sim::DebugEvent{""}}, {}},
        {{70.0, sim::DialogCloseEvent{"Release \xB0"}}, {}},
    };
    r.eventsLeftOut = {{sim::EventKind::Action, 3}, {sim::EventKind::Debug, 1200}};
    app::ReleaseReport release;
    release.time = 62.7;
    release.angle = 0.001;
    release.tether = "Veskar1";
    release.payload = "Canister";
    release.wholeBefore = {"Veskar1", "Canister"};
    release.cgSpeedBefore = 7672.6;
    release.payloadSpeedAfter = 8500.0;
    release.speedGain = 827.4;
    release.cgOrbitBefore = circle400();
    release.payloadOrbitAfter = {true, 390e3, 9000e3, 0.4, 1.1e7, 11000.0};
    release.tetherAfter = {{6770e3, 0, 0}, {0, 7600.0, 0}};
    release.payloadAfter = {{6830e3, 0, 0}, {0, 8500.0, 0}};
    r.release = release;
    // In the host's order Veskar1, the shade, Canister; the whole's root Veskar1.
    r.vessels = {
        {"Veskar1", "Veskar", {6771e3, 0, 0}, {0, 7672.6, 0}, 296000.0, {{4, "Canister", 0}}, 0},
        {kShade, "QRM_Shade", {0, 7000e3, 0}, {-11000, 0, 0}, 500.0, {}, 1},
        {"Canister", "Payload", {6831e3, 0, 0}, {0, 7740.6, 0}, 2000.0, {{0, "Veskar1", 4}}, 0},
    };
    r.bodies = {
        {{{"Veskar1", "Canister"}, 298000.0, {6771.4e3, 0, 0}, {0, 7673.1, 0}, circle400()}, {0, 2}},
        {{{kShade}, 500.0, {0, 7000e3, 0}, {-11000, 0, 0}, openOrbit()}, {1}},
    };
    r.debugLine = "";
    r.warnings = {{"Meshes/a.msh:3: bad line", 2}};
    return r;
}

// The samples of a run without a tether: two vessels docked at the start and apart at the
// end, each a track of two samples; the shade's altitude 123.456 km, whatever its
// position says.
inline app::RunSamples fixtureSamples()
{
    app::RunSamples s;
    s.names = {"Box, \"A\"", kShade};
    app::TrackSample box;
    box.time = 0.0;
    box.posGlobal = {6771e3, 0, 0};
    box.velGlobal = {0, 7672.6, 0};
    box.altitude = 400e3;
    box.mass = 1000.0;
    box.dockedTo = {{0, kShade, 1}};
    box.body = {{"Box, \"A\"", kShade}, 1500.0, {6771e3, 1, 0}, {0, 7672.6, 0}, circle400()};
    app::TrackSample boxLater = box;
    boxLater.time = 1.0;
    boxLater.dockedTo = {};
    boxLater.body = {{"Box, \"A\""}, 1000.0, {6771e3, 0, 0}, {0, 7672.6, 0}, circle400()};
    app::TrackSample shade = box;
    shade.posGlobal = {1, 0, 0};
    shade.altitude = 123456.0;
    shade.mass = 500.0;
    shade.dockedTo = {{1, "Box, \"A\"", 0}};
    app::TrackSample later = shade;
    later.time = 1.0;
    later.dockedTo = {};
    later.body = {{kShade}, 500.0, {0, 7000e3, 0}, {-11000, 0, 0}, openOrbit()};
    s.tracks = {{box, boxLater}, {shade, later}};
    return s;
}

}  // namespace testing_support
