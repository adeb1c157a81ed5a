// Scenario runs end to end, with the real modules and plug-in of the build tree: the
// default payload release, saving and reloading, every action kind, and bad scenarios.

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/cli/commands.h"
#include "app/shared/payload_angle.h"
#include "sim/base/errors.h"
#include "sim/physics/earth.h"
#include "sim/physics/orbit.h"
#include "sim/scenario/scenario_run.h"
#include "tests/support/program.h"
#include "tests/support/reference_orbits.h"
#include "tests/support/reference_rocket.h"
#include "tests/support/test_tree.h"
#include "tests/support/vector_expect.h"

using testing_support::buildTree;

namespace {

sim::Scenario defaultScenario()
{
    return sim::readScenario(app::defaultScenario(buildTree()));
}

// A change to the default scenario: each `from` (its first occurrence) becomes its `to`.
using Edits = std::vector<std::pair<std::string, std::string>>;

// The default scenario with `edits` made, written to `tree` as bad.scn.
std::filesystem::path writeEditedDefault(const testing_support::ScratchTree& tree, const Edits& edits)
{
    std::string text = sim::formatScenario(defaultScenario());
    for (const auto& [from, to] : edits)
        text.replace(text.find(from), from.size(), to);
    return tree.write("bad.scn", text);
}

// The first undocking, with its time.
std::pair<double, const sim::UndockEvent*> firstUndock(const sim::Host& host)
{
    for (const auto& e : host.events().all()) {
        if (const auto* undock = e.as<sim::UndockEvent>())
            return {e.time, undock};
    }
    return {0.0, nullptr};
}

}  // namespace

TEST(DefaultRun, ReleasesInTheStepBeforeTheAngleFallsThroughZero)
{
    sim::ScenarioRun run(buildTree(), defaultScenario());
    const double dt = 0.1;
    std::vector<std::pair<double, double>> angles;  // (time, angle) at the start of each step
    const app::TetherView view = app::findTether(run.host());
    ASSERT_NE(view.tether, nullptr);
    run.run({dt, -1.0}, [&](double t) { angles.emplace_back(t, app::currentPayloadAngle(run.host(), view)); });

    const auto [releaseTime, release] = firstUndock(run.host());
    ASSERT_NE(release, nullptr);
    EXPECT_EQ(release->ports.vessel, "Veskar1");
    EXPECT_EQ(release->vesselClass, "Veskar");
    EXPECT_EQ(release->ports.port, 4);
    // The angle the step started with: positive, and less than one step's turn relative to
    // the local vertical, (w - n) dt = (0.015 - 7672.6 / 6771000) * 0.1 = 0.00139 rad.
    const double angle = app::payloadAngle(release->vesselPosGlobal, release->vesselVelGlobal, release->portPosGlobal,
                                           release->cgPosGlobal);
    EXPECT_GT(angle, 0.0);
    EXPECT_LT(angle, (0.015 - 7672.6 / 6771000.0) * dt * 1.01);
    // And the step before had a larger angle: the swing was falling towards zero.
    const auto before = std::find_if(angles.begin(), angles.end(),
                                     [&](const auto& a) { return std::abs(a.first - (releaseTime - dt)) < 1e-9; });
    ASSERT_NE(before, angles.end());
    EXPECT_GT(before->second, angle);
    EXPECT_LT(2 * angle - before->second, 0.0);  // the plug-in's one-step extrapolation

    const sim::VesselRecord& tether = *run.host().findVessel("Veskar1");
    const sim::VesselRecord& payload = *run.host().findVessel("Canister");
    const auto tetherOrbit = sim::orbitOf(tether.state().posGlobal, tether.state().velGlobal);
    const auto payloadOrbit = sim::orbitOf(payload.state().posGlobal, payload.state().velGlobal);
    EXPECT_GT(payloadOrbit.apoapsis, tetherOrbit.apoapsis + 5000e3);
    EXPECT_LT(tetherOrbit.periapsis, sim::earth::radius + 400e3);  // the throw lowered the tether
    EXPECT_EQ(tether.docks[4]->mate, nullptr);
}

TEST(DefaultRun, SavedAndReloadedRunMatchesTheStraightRun)
{
    // The default scenario opens the release dialog at 5 s, arms it at 10 s and releases
    // at 62.7 s. Saved with the dialog open (7 s), armed (30 s) or after the release
    // (100 s), the run goes on from the saved file as it went on straight: the saved
    // scenario reopens the dialog and arms it again where it was armed.
    sim::ScenarioRun straight(buildTree(), defaultScenario());
    straight.run({0.1, 200.0});
    const auto [straightTime, straightRelease] = firstUndock(straight.host());
    ASSERT_NE(straightRelease, nullptr);

    for (const double saveTime : {7.0, 30.0, 100.0}) {
        SCOPED_TRACE("saved at " + std::to_string(saveTime) + " s");
        sim::ScenarioRun first(buildTree(), defaultScenario());
        first.run({0.1, saveTime});
        const std::string saved = sim::formatScenario(first.saved());
        sim::ScenarioRun second(buildTree(), sim::parseScenario(saved, "saved.scn"));
        second.run({0.1, -1.0});  // the saved "end" is relative: to 200 s in all
        ASSERT_NEAR(second.host().simTime(), 200.0 - saveTime, 1e-9);

        // The release in the same step, with the same throw. The saved state reads back
        // as written (shortest round-trip numbers), except where the save goes through
        // degrees and attitude angles, which round at 1e-16 relative: 1.6e-10 m/s apart at
        // the release when saved at 30 s, with this compiler. 1e-8 m/s leaves room for
        // that rounding and none for a step's difference (gravity alone, 8.5 m/s² there,
        // changes the velocity by 0.85 m/s in a step).
        const auto [time, release] = saveTime < straightTime ? firstUndock(second.host()) : firstUndock(first.host());
        ASSERT_NE(release, nullptr);
        const double offset = saveTime < straightTime ? saveTime : 0.0;
        EXPECT_NEAR(time + offset, straightTime, 1e-9);
        EXPECT_VEC_NEAR(release->mateVelGlobal, straightRelease->mateVelGlobal, 1e-8);
        EXPECT_VEC_NEAR(release->matePosGlobal, straightRelease->matePosGlobal, 1e-6);

        // Positions to a millimetre and velocities to a micrometre per second at 200 s.
        for (const char* name : {"Veskar1", "Canister"}) {
            const sim::VesselRecord& a = *straight.host().findVessel(name);
            const sim::VesselRecord& b = *second.host().findVessel(name);
            EXPECT_VEC_NEAR(b.state().posGlobal, a.state().posGlobal, 1e-3) << name;
            EXPECT_VEC_NEAR(b.state().velGlobal, a.state().velGlobal, 1e-6) << name;
            EXPECT_DOUBLE_EQ(b.mass(), a.mass());
        }
        const sim::VesselRecord& a = *straight.host().findVessel("Canister");
        const sim::VesselRecord& b = *second.host().findVessel("Canister");
        EXPECT_NEAR(sim::orbitOf(b.state().posGlobal, b.state().velGlobal).apoapsis, sim::orbitOf(a.state().posGlobal, a.state().velGlobal).apoapsis,
                    1e-3);
    }
}

TEST(ShadeBurn, ReachesTheOrbitOfAnImpulsivePrograde2432MetrePerSecondBurn)
{
    // The scenario turns the vessel so that its thruster points along the velocity at the
    // burn (10 s). The 0.03 s burn is near enough impulsive: from the 400 km circular
    // orbit, v = 7672.6 + 6000 ln(1500/1000) m/s at r = 6771 km, periapsis there and
    // apoapsis r^2 v^2 / (2 mu - r v^2) (37899.6 km up; tests/support/reference_orbits.h and
    // reference_rocket.h). Thrust 0.65 degrees off prograde would put the apoapsis 7.8 km
    // lower and the periapsis 0.1 km; the 0.03 s the burn lasts moves them by some
    // centimetres, within the metre asked.
    sim::ScenarioRun run(buildTree(), sim::readScenario(buildTree() / "Scenarios" / "QRM" / "shade-burn.scn"));
    run.run({0.1, -1.0});
    const sim::VesselRecord& shade = *run.host().findVessel("Shade1");
    namespace reference = testing_support::reference;
    const double r = 6771000.0, v = reference::circularSpeed(r) + reference::rocketDeltaV(6000.0, 1500.0, 1000.0);
    const double ra = reference::apoapsisFromPeriapsis(r, v);
    const auto orbit = sim::orbitOf(shade.state().posGlobal, shade.state().velGlobal);
    EXPECT_NEAR(orbit.periapsis, r, 1.0);
    EXPECT_NEAR(orbit.apoapsis, ra, 1.0);
}

TEST(ActionKinds, EachDoesWhatItSays)
{
    testing_support::ScratchTree tree;
    std::string text = sim::formatScenario(defaultScenario());
    text = text.substr(0, text.find("BEGIN_ACTIONS"));
    text.insert(text.find("END_SHIPS"), "  Shade1:QRM_Shade\n  RPOS 6771000 50000 0\n  RVEL 0 7672.6 0\n  END\n");
    text += "BEGIN_ACTIONS\n"
            "  1 command \"Veskar Payload Release\"\n"
            "  2 click 1\n"        // arms
            "  3 enter\n"          // the default button again: disarms
            "  4 esc\n"            // closes
            "  5 key L\n"
            "  6 thrust Shade1 main 0.5\n"
            "  7 vc 0\n"
            "  8 vc down\n"
            "  9 camera place 1 2 3\n"
            "  10 focus Shade1\n"
            "  11 camera follow 0 0 100\n"
            "  12 visual Veskar1 create\n"
            "END_ACTIONS\n";
    sim::ScenarioRun run(buildTree(), sim::parseScenario(text, tree.write("a.scn", text)));
    sim::Host& h = run.host();
    sim::VesselRecord& tether = *h.findVessel("Veskar1");
    const auto button = [&] {
        const auto open = h.dialogs().openDialogs();
        return open.empty() ? std::string("(closed)") : h.dialogs().text(GetDlgItem(open.back(), 1));
    };
    const auto at = [&](double t) { run.run({0.1, t + 0.05}); };

    at(1);
    EXPECT_EQ(button(), "Arm Payload Release");
    at(2);
    EXPECT_EQ(button(), "Disarm Payload Release");
    at(3);
    EXPECT_EQ(button(), "Arm Payload Release");
    at(4);
    EXPECT_EQ(button(), "(closed)");
    const bool litBefore = tether.beacons.front()->active;
    at(5);
    EXPECT_NE(tether.beacons.front()->active, litBefore);
    at(6);
    EXPECT_DOUBLE_EQ(sim::thrusterGroupLevel(*h.findVessel("Shade1"), THGROUP_MAIN), 0.5);
    at(7);
    EXPECT_EQ(h.cockpit().station(), 0);
    at(8);
    EXPECT_EQ(h.cockpit().station(), 1);
    at(9);
    EXPECT_FALSE(h.camera().follows());
    EXPECT_VEC_NEAR(h.camera().posGlobal(), (VECTOR3{1, 2, 3}), 0.0);
    at(10);
    EXPECT_EQ(h.focus(), h.findVessel("Shade1"));
    at(11);
    EXPECT_VEC_NEAR(h.camera().posGlobal(), h.focus()->state().posGlobal + VECTOR3{0, 0, 100}, 1e-6);
    h.visuals().setAutomatic(false);
    at(12);
    EXPECT_NE(h.visuals().visualOf(tether), nullptr);
    EXPECT_TRUE(run.pending().empty());
}

TEST(BadScenarios, FailBeforeTheFirstStepNamingFileAndLine)
{
    testing_support::ScratchTree tree;
    const struct {
        Edits edits;
        std::string problem;
    } cases[] = {
        {{{"command \"Veskar Payload Release\"", "command \"Nothing Like It\""}}, "no custom command 'Nothing Like It'"},
        {{{"Canister:Payload", "Canister:NoSuchClass"}}, "no configuration for vessel class 'NoSuchClass'"},
        // Both sides name the port, or the reader objects first.
        {{{"DOCKINFO 0:4,Veskar1", "DOCKINFO 3:4,Veskar1"}, {"DOCKINFO 4:0,Canister", "DOCKINFO 4:3,Canister"}},
         "'Canister' has no docking port 3"},
    };
    for (const auto& c : cases) {
        const auto file = writeEditedDefault(tree, c.edits);
        try {
            sim::ScenarioRun run(buildTree(), sim::readScenario(file));
            ADD_FAILURE() << "no error for " << c.edits[0].second;
        } catch (const sim::InputError& e) {
            EXPECT_EQ(e.file(), file);
            EXPECT_GT(e.line(), 0) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
}

TEST(Program, DefaultRunAsJsonAndErrors)
{
    const ProgramResult json = runProgram("--json");
    ASSERT_EQ(json.exitCode, 0) << json.output;
    const auto j = nlohmann::json::parse(json.output);
    const auto release = std::find_if(j["events"].begin(), j["events"].end(),
                                      [](const auto& e) { return e["kind"] == "release"; });
    ASSERT_NE(release, j["events"].end());
    EXPECT_GT((*release)["angle"].get<double>(), 0.0);
    EXPECT_LT((*release)["angle"].get<double>(), 0.0015);
    // The release gives both vessels' state vectors just after it, as its event does: the
    // payload's speed the one reported, and the two momenta together the whole's just before
    // (the separation pushes along the line of the centres, keeping momentum).
    const auto& r = j["release"];
    EXPECT_EQ(r["tetherState"], (*release)["vesselState"]);
    EXPECT_EQ(r["payloadState"], (*release)["mateState"]);
    const auto vec = [](const nlohmann::json& v) { return VECTOR3{v[0], v[1], v[2]}; };
    EXPECT_DOUBLE_EQ(length(vec(r["payloadState"]["vel"])), r["payloadSpeed"].get<double>());
    const double mTether = j["vessels"][0]["mass"], mPayload = j["vessels"][1]["mass"];
    const VECTOR3 momentum = vec(r["tetherState"]["vel"]) * mTether + vec(r["payloadState"]["vel"]) * mPayload;
    EXPECT_NEAR(length(momentum / (mTether + mPayload)), r["centreSpeed"].get<double>(), 1e-6);
    EXPECT_GT(length(vec(r["tetherState"]["pos"]) - vec(r["payloadState"]["pos"])), 50e3);  // the tether's length apart
    EXPECT_EQ(j["vessels"].size(), 2u);
    EXPECT_TRUE(j["vessels"][1]["orbit"].contains("apoapsisAltitude"));
    // Each action says when it was due beside when it ran; with 0.1 s steps, on time.
    int actions = 0;
    for (const auto& e : j["events"]) {
        if (e["kind"] != "action")
            continue;
        ++actions;
        ASSERT_TRUE(e.contains("scheduled")) << e;
        EXPECT_NEAR(e["time"].get<double>(), e["scheduled"].get<double>(), 1e-9) << e;
    }
    EXPECT_GT(actions, 0);

    const ProgramResult missing = runProgram("run /nonexistent.scn");
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_NE(missing.output.find("/nonexistent.scn: no such scenario"), std::string::npos) << missing.output;
    EXPECT_NE(runProgram("run Veskar/payload-release.scn --step -1").exitCode, 0);
}

TEST(Program, ABadScenarioPrintsNoReportAndWritesNoFile)
{
    testing_support::ScratchTree tree;
    const struct {
        std::string from, to, problem;
    } cases[] = {
        {"RVEL ", "RVEL 1 2 ", "RVEL needs three numbers"},
        {"Canister:Payload", "Canister:NoSuchClass", "no configuration for vessel class 'NoSuchClass'"},
        {"command \"Veskar Payload Release\"", "command \"Nothing Like It\"", "no custom command 'Nothing Like It'"},
    };
    const auto save = tree.path() / "saved.scn", csv = tree.path() / "tracks.csv", err = tree.path() / "err.txt";
    for (const auto& c : cases) {
        const auto file = writeEditedDefault(tree, {{c.from, c.to}});
        const ProgramResult run = runProgram("run " + file.string() + " --save " + save.string() + " --csv " +
                                                 csv.string() + " 2>" + err.string(),
                                             false);
        EXPECT_NE(run.exitCode, 0) << c.to;
        EXPECT_EQ(run.output, "") << c.to;  // stdout: no report, not even a part of one
        EXPECT_FALSE(std::filesystem::exists(save)) << c.to;
        EXPECT_FALSE(std::filesystem::exists(csv)) << c.to;
        std::ifstream in(err);
        const std::string message((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(message.find(file.string() + ":"), std::string::npos) << message;
        EXPECT_NE(message.find(c.problem), std::string::npos) << message;
    }
}

TEST(Program, BadOptionsAndInputsSayPlainlyWhatIsWrong)
{
    testing_support::ScratchTree tree;
    std::filesystem::create_directories(tree.path() / "folder.scn");
    const struct {
        std::string args, message;
    } cases[] = {
        {"run QRM/shade-burn.scn --step abc", "--step: 'abc' is not a number"},
        {"run QRM/shade-burn.scn --step 1x", "--step: '1x' is not a number"},
        {"run QRM/shade-burn.scn --step -1", "--step: must be from 0.001 to 10 s, not -1"},
        {"run QRM/shade-burn.scn --step 0", "--step: must be from 0.001 to 10 s, not 0"},
        {"run QRM/shade-burn.scn --step 20", "--step: must be from 0.001 to 10 s, not 20"},
        {"run QRM/shade-burn.scn --until -5", "--until: must be from 0 to 1e+09 s, not -5"},
        {"run QRM/shade-burn.scn --until nan", "--until: 'nan' is not a number"},
        {"run QRM/shade-burn.scn --until 1e300", "--until: must be from 0 to 1e+09 s, not 1e300"},
        {"interactive --step 100", "--step: must be from 0.001 to 10 s, not 100"},
        {"run " + (tree.path() / "folder.scn").string(), "folder.scn: cannot read the scenario: it is a folder, not a file"},
        {"run Veskar", "Scenarios/Veskar: cannot read the scenario: it is a folder, not a file"},
    };
    for (const auto& c : cases) {
        const ProgramResult r = runProgram(c.args);
        EXPECT_NE(r.exitCode, 0) << c.args;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ": " << r.output;
        EXPECT_EQ(r.output.find("179769"), std::string::npos) << c.args << ": " << r.output;  // no DBL_MAX
        EXPECT_EQ(r.output.find("Scenario "), std::string::npos) << c.args << ": " << r.output;  // no report
    }
}

TEST(Program, WritesTracksAndSaysWhenThePlotCannotBeDrawn)
{
    testing_support::ScratchTree tree;
    const auto csv = tree.path() / "tracks.csv";
    const ProgramResult ok = runProgram("run QRM/shade-burn.scn --csv " + csv.string());
    ASSERT_EQ(ok.exitCode, 0) << ok.output;
    std::ifstream in(csv);
    std::string header, first;
    std::getline(in, header);
    std::getline(in, first);
    EXPECT_EQ(header.rfind("vessel,time [s],x [m],y [m],z [m],vx [m/s],vy [m/s],vz [m/s],mass [kg],altitude [m],", 0), 0u)
        << header;  // the rest: TheCsvHasARowAtEachWholeSecond...
    EXPECT_EQ(first.rfind("Shade1,0,6771000,", 0), 0u) << first;

    // Without gnuplot on the path: a clear error and a non-zero exit before the run, with
    // no report and none of the other files written.
    const auto save = tree.path() / "saved.scn", csv2 = tree.path() / "tracks2.csv", err = tree.path() / "err.txt";
    const ProgramResult noPlot =
        runProgramWithEnv("PATH=/nonexistent", "run QRM/shade-burn.scn --plot " + (tree.path() / "p.png").string() +
                                                   " --save " + save.string() + " --csv " + csv2.string() + " 2>" +
                                                   err.string(),
                          false);
    EXPECT_NE(noPlot.exitCode, 0);
    EXPECT_EQ(noPlot.output, "");
    for (const auto& f : {save, csv2, tree.path() / "p.png"})
        EXPECT_FALSE(std::filesystem::exists(f)) << f;
    std::ifstream errIn(err);
    const std::string message((std::istreambuf_iterator<char>(errIn)), std::istreambuf_iterator<char>());
    EXPECT_NE(message.find("--plot needs gnuplot"), std::string::npos) << message;
}

TEST(Program, ReportsInputThatDidNotStopTheRun)
{
    // The default scenario in a copy of the build tree whose catcher mesh is malformed:
    // the run goes on without that mesh, and the report says so.
    testing_support::ScratchTree tree;
    for (const char* file : {"Modules/Veskar.so", "Modules/Plugin/VeskarPayloadRelease.so", "Config/Plugins.cfg",
                             "Config/Vessels/Veskar.cfg", "Config/Vessels/Payload.cfg", "Meshes/qrm-CableA.msh",
                             "Meshes/qrm-Veskar-massesA.msh", "Scenarios/Veskar/payload-release.scn"})
        tree.copyFromBuild(file);
    tree.write("Meshes/qrm-catcher.msh", "MSHX1\nGROUPS many\n");
    const std::string warning = (tree.path() / "Meshes/qrm-catcher.msh").string() + ":2: ";

    const ProgramResult text = runProgram("--root " + tree.path().string() + " run Veskar/payload-release.scn --until 20", false);
    ASSERT_EQ(text.exitCode, 0) << text.output;
    EXPECT_NE(text.output.find("\nWarnings\n  " + warning), std::string::npos) << text.output;

    const ProgramResult json = runProgram("--root " + tree.path().string() + " run Veskar/payload-release.scn --json --until 20", false);
    ASSERT_EQ(json.exitCode, 0) << json.output;
    const auto warnings = nlohmann::json::parse(json.output)["warnings"];
    ASSERT_EQ(warnings.size(), 1u) << warnings;
    EXPECT_EQ(warnings[0].get<std::string>().rfind(warning, 0), 0u) << warnings;

    // Where every file reads, there is nothing to report.
    EXPECT_TRUE(nlohmann::json::parse(runProgram("run Veskar/payload-release.scn --json --until 20", false).output)["warnings"].empty());
}

namespace {

std::string readText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

VECTOR3 vec(const nlohmann::json& j)
{
    return {j[0].get<double>(), j[1].get<double>(), j[2].get<double>()};
}

std::string str(double v)
{
    std::ostringstream out;
    out << v;
    return out.str();
}

// One vessel in a 400 km orbit that burns for a moment at 20 s; no end of its own, so a
// run goes the default 600 s.
constexpr const char* kLateBurn = R"(BEGIN_DESC
A late burn.
END_DESC
BEGIN_ENVIRONMENT
  System Earth
  Date MJD 61000.5
END_ENVIRONMENT
BEGIN_SHIPS
  Shade1:QRM_Shade
  STATUS Orbiting Earth
  RPOS 6771000 0 0
  RVEL 0 7672.598648385013 0
  AROT 90 0 0
  PRPLEVEL 0:1
  END
END_SHIPS
BEGIN_ACTIONS
  20 thrust Shade1 main 1
END_ACTIONS
)";

}  // namespace

TEST(Program, ASaveMidwayRunOnEndsWhereTheStraightRunEnds)
{
    // A scenario saved before an action that is still due (the burn), run on from the
    // saved file: same end time, and every vessel within 1 mm and 1e-6 m/s of the straight
    // run's end state. The saved state reads back as written (shortest round-trip
    // numbers), but for attitude angles that go through degrees, which round at 1e-16
    // relative; the burn turns that into far less than these bounds. The scenario's own
    // end (shade-burn's `60 end`) and the default end (600 s, for one without) both hold.
    testing_support::ScratchTree tree;
    const auto lateBurn = tree.write("late-burn.scn", kLateBurn);
    const struct {
        std::string scenario;
        double saveAt, end;
    } cases[] = {{"QRM/shade-burn.scn", 5.0, 60.0}, {lateBurn.string(), 10.0, 600.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scenario);
        const auto save = tree.path() / "saved.scn";
        const ProgramResult straight = runProgram("run " + c.scenario + " --json", false);
        ASSERT_EQ(straight.exitCode, 0) << straight.output;
        const ProgramResult first =
            runProgram("run " + c.scenario + " --json --until " + std::to_string(c.saveAt) + " --save " + save.string(), false);
        ASSERT_EQ(first.exitCode, 0) << first.output;

        // The save says when and from what it was saved, and keeps the burn and the end.
        const std::string saved = readText(save);
        EXPECT_NE(saved.find("BEGIN_DESC\nSaved at t = " + str(c.saveAt) + " s (MJD "),
                  std::string::npos)
            << saved;
        EXPECT_NE(saved.find(") of a run of "), std::string::npos) << saved;
        EXPECT_NE(saved.find(std::filesystem::path(c.scenario).filename().string() + ".\n"), std::string::npos) << saved;
        EXPECT_NE(saved.find("The scenario it was saved from:\n"), std::string::npos) << saved;
        EXPECT_NE(saved.find(" thrust Shade1 main 1\n"), std::string::npos) << saved;
        EXPECT_NE(saved.find("  " + str(c.end - c.saveAt) + " end\n"), std::string::npos) << saved;

        const ProgramResult second = runProgram("run " + save.string() + " --json", false);
        ASSERT_EQ(second.exitCode, 0) << second.output;
        const auto a = nlohmann::json::parse(straight.output), b = nlohmann::json::parse(second.output);
        EXPECT_NEAR(a["endTime"].get<double>(), c.end, 1e-9);
        EXPECT_NEAR(b["endTime"].get<double>() + c.saveAt, c.end, 1e-9);
        ASSERT_EQ(a["vessels"].size(), b["vessels"].size());
        for (std::size_t i = 0; i < a["vessels"].size(); ++i) {
            EXPECT_EQ(a["vessels"][i]["name"], b["vessels"][i]["name"]);
            EXPECT_VEC_NEAR(vec(b["vessels"][i]["pos"]), vec(a["vessels"][i]["pos"]), 1e-3);
            EXPECT_VEC_NEAR(vec(b["vessels"][i]["vel"]), vec(a["vessels"][i]["vel"]), 1e-6);
            EXPECT_DOUBLE_EQ(b["vessels"][i]["mass"].get<double>(), a["vessels"][i]["mass"].get<double>());
        }
        // The burn ran in both, at the same time of the scenario.
        EXPECT_LT(a["vessels"][0]["mass"].get<double>(), 1500.0);
    }
}

TEST(Program, DockedVesselsReportTheOrbitOfTheirDockedWhole)
{
    // At 30 s the payload still hangs at the spinning tether. Each vessel's own point moves
    // on the spin, not on an orbit; the report gives both the orbit of the docked whole's
    // centre of gravity, the 400 km circle the scenario describes, marked as such, and
    // keeps each member's own state vectors beside the whole's.
    const ProgramResult json = runProgram("run Veskar/payload-release.scn --until 30 --json", false);
    ASSERT_EQ(json.exitCode, 0) << json.output;
    const auto vessels = nlohmann::json::parse(json.output)["vessels"];
    ASSERT_EQ(vessels.size(), 2u);
    const nlohmann::json members = nlohmann::json::array({"Veskar1", "Canister"});
    for (const auto& v : vessels) {
        SCOPED_TRACE(v["name"].get<std::string>());
        EXPECT_EQ(v["orbit"]["of"], "superstructure");
        EXPECT_EQ(v["superstructure"]["members"], members);
        EXPECT_NEAR(v["superstructure"]["mass"].get<double>(), 298446.47, 1e-6);
        EXPECT_NEAR(v["orbit"]["periapsisAltitude"].get<double>(), 400e3, 1e3);
        EXPECT_NEAR(v["orbit"]["apoapsisAltitude"].get<double>(), 400e3, 1e3);
        EXPECT_EQ(v["orbit"], vessels[0]["orbit"]);
        EXPECT_NE(v["pos"], v["superstructure"]["pos"]);  // its own state vectors are kept
    }
    EXPECT_EQ(vessels[0]["dockedTo"], nlohmann::json::parse(R"([{"port": 4, "mate": "Canister", "matePort": 0}])"));
    EXPECT_EQ(vessels[1]["dockedTo"], nlohmann::json::parse(R"([{"port": 0, "mate": "Veskar1", "matePort": 4}])"));

    const ProgramResult text = runProgram("run Veskar/payload-release.scn --until 30", false);
    ASSERT_EQ(text.exitCode, 0) << text.output;
    EXPECT_NE(text.output.find("  Veskar1 (Veskar), 296446.5 kg, docked to Canister (port 4 to 0)\n"
                               "  Canister (Payload), 2000.0 kg, docked to Veskar1 (port 0 to 4)\n"
                               "    orbit of the docked whole (Veskar1 + Canister), 298446.5 kg:\n"
                               "      periapsis 400.0 km, apoapsis 400.0 km"),
              std::string::npos)
        << text.output;

    // Once free, each vessel has its own orbit, said to be its own.
    const auto after = nlohmann::json::parse(runProgram("--json", false).output);
    for (const auto& v : after["vessels"]) {
        EXPECT_EQ(v["orbit"]["of"], "vessel");
        EXPECT_TRUE(v["superstructure"].is_null());
        EXPECT_TRUE(v["dockedTo"].empty());
    }
    EXPECT_EQ(after["release"]["wholeBefore"], members);
}

TEST(Program, TheCsvHasARowAtEachWholeSecondAndTheEndWithTheOrbitItsVesselMovesOn)
{
    testing_support::ScratchTree tree;
    const auto csv = tree.path() / "t.csv";
    // Steps of 0.3 s: the first step boundary at or after each whole second, and the end.
    const ProgramResult r = runProgram("run Veskar/payload-release.scn --step 0.3 --until 4.1 --csv " + csv.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::istringstream lines(readText(csv));
    std::string header;
    std::getline(lines, header);
    EXPECT_EQ(header, "vessel,time [s],x [m],y [m],z [m],vx [m/s],vy [m/s],vz [m/s],mass [kg],altitude [m],"
                      "docked to,orbit of,orbiting mass [kg],periapsis altitude [m],apoapsis altitude [m],"
                      "eccentricity [-],period [s]");
    std::vector<double> times;
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream in(line);
        for (std::string f; std::getline(in, f, ',');)
            fields.push_back(f);
        ASSERT_EQ(fields.size(), 17u) << line;
        if (fields[0] == "Veskar1") {
            times.push_back(std::stod(fields[1]));
            EXPECT_EQ(fields[10], "Canister (port 4 to 0)");
        } else {
            EXPECT_EQ(fields[10], "Veskar1 (port 0 to 4)");
        }
        EXPECT_EQ(fields[11], "docked whole (Veskar1 + Canister)");
        EXPECT_NEAR(std::stod(fields[12]), 298446.47, 1e-3);
        EXPECT_NEAR(std::stod(fields[13]), 400e3, 1e3) << line;  // the whole's, not the point's
    }
    const std::vector<double> expected{0.0, 1.2, 2.1, 3.0, 4.1};
    ASSERT_EQ(times.size(), expected.size());
    for (std::size_t i = 0; i < times.size(); ++i)
        EXPECT_NEAR(times[i], expected[i], 1e-6);
}
