// Geometry that cannot be built, and states that are not numbers, as the program meets
// them: a class whose port or moments cannot be built stops `run` at its configuration's
// line with nothing written; a state that stops being finite stops the run naming the
// vessel and the time; and the report, the CSV and the save refuse a number that is not
// finite rather than write "nan", "null" or leave the vessel out.

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "app/cli/commands.h"
#include "app/reports/run_record.h"
#include "app/reports/report_text.h"
#include "app/reports/run_report.h"
#include "app/reports/track_output.h"
#include "sim/core/run_errors.h"
#include "sim/scenario/scenario_run.h"
#include "tests/support/program.h"
#include "tests/support/test_tree.h"

namespace fs = std::filesystem;
using testing_support::ScratchTree;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Two boxes of one class in a 400 km orbit, docked port 0 to port 0 from the start.
constexpr const char* kDockedBoxes = R"(BEGIN_DESC
Two boxes docked.
END_DESC
BEGIN_SHIPS
  BoxA:Box
  STATUS Orbiting Earth
  RPOS 6771000 0 0
  RVEL 0 7672.6 0
  DOCKINFO 0:0,BoxB
  END
  BoxB:Box
  STATUS Orbiting Earth
  RPOS 6771000 0 2
  RVEL 0 7672.6 0
  DOCKINFO 0:0,BoxA
  END
END_SHIPS
BEGIN_ACTIONS
  30 end
END_ACTIONS
)";

std::string boxClass(const std::string& port, const std::string& inertia = "1 1 1")
{
    return "; a box\nMass = 1000\nInertia = " + inertia + "\nBEGIN_DOCKLIST\n" + port + "\nEND_DOCKLIST\n";
}

// A tree of one class `Box` and the docked scenario.
struct BoxTree {
    explicit BoxTree(const std::string& boxCfg)
    {
        tree.write("Config/Vessels/Box.cfg", boxCfg);
        scenario = tree.write("Scenarios/boxes.scn", kDockedBoxes);
    }
    ScratchTree tree;
    fs::path scenario;
};

}  // namespace

TEST(UnbuildableGeometry, RunStopsAtTheClassLineAndWritesNothing)
{
    const struct {
        const char* name;
        std::string cfg;
        const char* problem;
    } cases[] = {
        {"zero approach direction (every vessel's position was NaN)", boxClass("0 0 1  0 0 0  0 1 0"),
         "Box.cfg:5: port 0: the approach direction (0, 0, 0) is zero, so it points nowhere"},
        {"NaN rotation reference", boxClass("0 0 1  0 0 1  0 nan 0"), "Box.cfg:5: dock line: ry is not a finite number"},
        {"parallel axes", boxClass("0 0 1  0 0 1  0 0 -1"), "Box.cfg:5: port 0: the approach direction (0, 0, 1) and"},
        {"absurd position", boxClass("0 0 1e11  0 0 1  0 1 0"), "Box.cfg:5: port 0: the position (0, 0, 1e+11) is beyond"},
        {"moments of no body (its spin ran away to NaN in two steps)", boxClass("0 0 1  0 0 1  0 1 0", "1e4 1e20 1e10"),
         "Box.cfg:3: Inertia (10000, 1e+20, 1e+10) is no rigid body's"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoxTree t(c.cfg);
        const fs::path save = t.tree.path() / "saved.scn", csv = t.tree.path() / "track.csv";
        const ProgramResult r = runProgram("--root " + t.tree.path().string() + " run " + t.scenario.string() +
                                           " --json --save " + save.string() + " --csv " + csv.string());
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find(c.problem), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("nan,"), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(save));
        EXPECT_FALSE(fs::exists(csv));
        EXPECT_EQ(std::distance(fs::directory_iterator(t.tree.path()), fs::directory_iterator()), 2)
            << "no temporary file left beside Config/ and Scenarios/";
    }
}

// A state made not finite between two steps, as nothing the host accepts can make it now.
class SpoiltRun : public ::testing::Test {
protected:
    SpoiltRun() : boxes(boxClass("0 0 1  0 0 1  0 1 0")), run(boxes.tree.path(), sim::readScenario(boxes.scenario)) {}

    sim::VesselRecord& boxA() { return *run.host().findVessel("BoxA"); }
    sim::VesselRecord& boxB() { return *run.host().findVessel("BoxB"); }

    BoxTree boxes;
    sim::ScenarioRun run;
};

TEST_F(SpoiltRun, TheNextStepStopsNamingVesselAndTime)
{
    double spoiltAt = -1.0;
    try {
        run.run({0.5, 10.0}, [&](double t) {
            if (t >= 2.0 && spoiltAt < 0.0) {
                spoiltAt = t;
                boxB().changeState().velGlobal.y = kNaN;
            }
        });
        ADD_FAILURE() << "the run went on";
    } catch (const sim::NonFiniteStateError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("vessel 'BoxB' (class 'Box'): its state is not finite at t = 2 s"), std::string::npos)
            << message;
        EXPECT_NE(message.find("velocity [m/s] ("), std::string::npos) << message;
        EXPECT_NE(message.find(", nan, "), std::string::npos) << message;
    }
    EXPECT_EQ(run.host().simTime(), 2.0) << "no step after it";
}

TEST_F(SpoiltRun, ReportsAndSaveRefuseRatherThanWriteNan)
{
    run.run({0.5, 1.0});
    app::RunRecord record(1.0);
    record.observe(run.host());
    boxA().changeState().posGlobal.x = kNaN;

    // The report: an error naming the vessel, never "null" or a vessel left out.
    try {
        app::runReport(run, record, 0.5);
        ADD_FAILURE() << "the report was made";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("vessel BoxA's position is not a finite number"), std::string::npos)
            << e.what();
    }

    // The save: an error naming the vessel and the key.
    try {
        sim::formatScenario(run.saved());
        ADD_FAILURE() << "the save was written";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("vessel 'BoxA''s RPOS is not a finite number"), std::string::npos)
            << e.what();
    }

    // The CSV: the row is refused, and the file, never committed, is not there.
    const fs::path csvFile = boxes.tree.path() / "track.csv";
    {
        app::TrackCsv csv(csvFile);
        app::RunRecord sampler(1.0, false, [&](const std::string& vessel, const app::TrackSample& s) { csv.add(vessel, s); });
        try {
            sampler.observe(run.host());
            ADD_FAILURE() << "the row was written";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("cannot write the state of vessel BoxA at t = 1"), std::string::npos)
                << e.what();
        }
    }
    EXPECT_FALSE(fs::exists(csvFile));
}

TEST_F(SpoiltRun, TheTextReportListsEveryMemberOfAWhole)
{
    run.run({0.5, 1.0});
    app::RunRecord record(1.0);
    record.observe(run.host());
    app::RunReport report = app::runReport(run, record, 0.5);
    ASSERT_EQ(report.vessels.size(), 2u);
    ASSERT_EQ(report.bodies.size(), 1u);
    // The whole's figures NaN, which equals nothing, not even itself: members matched by
    // those figures would be left out.
    report.bodies[0].body.cgPosGlobal.x = kNaN;
    const std::string text = app::reportText(report);
    EXPECT_NE(text.find("  BoxA (Box), 1000.0 kg, docked to BoxB (port 0 to 0)"), std::string::npos) << text;
    EXPECT_NE(text.find("  BoxB (Box), 1000.0 kg, docked to BoxA (port 0 to 0)"), std::string::npos) << text;
}
