// Scenario physics checked when a scenario is read and a run set up, the steps a scenario
// may be run with, and scripted actions: each at the first step boundary at or after its
// time, none dropped, the log saying when it ran and when it was due.

#include <functional>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sim/base/errors.h"
#include "sim/scenario/scenario_run.h"
#include "tests/support/test_tree.h"
#include "tests/support/vector_expect.h"

namespace {

const char* kBase = R"(BEGIN_ENVIRONMENT
  System Earth
  Date MJD 61000.5
END_ENVIRONMENT
BEGIN_FOCUS
  Ship A
END_FOCUS
BEGIN_SHIPS
  A:Anchor
  STATUS Orbiting Earth
  RPOS 6771000 0 0
  RVEL 0 7672.6 0
  AROT 0 0 0
  VROT 0 0 1
  PRPLEVEL 0:1
  THLEVEL 0:0
  END
END_SHIPS
BEGIN_ACTIONS
  5 click 1
END_ACTIONS
)";

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

// The number of the first line holding `marker`.
int lineOf(const std::string& text, const std::string& marker)
{
    const auto at = text.find(marker);
    return at == std::string::npos ? -1 : 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
}

std::string shadeBurn()
{
    std::ifstream in(testing_support::buildTree() / "Scenarios" / "QRM" / "shade-burn.scn");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const sim::HostEvent* actionEvent(const sim::Host& host, const std::string& textStart)
{
    for (const auto& e : host.events().all()) {
        if (const auto* a = e.as<sim::ActionEvent>(); a && a->line.rfind(textStart, 0) == 0)
            return &e;
    }
    return nullptr;
}

}  // namespace

TEST(ScenarioValidation, PhysicsOutOfBoundsIsRefusedAtItsLine)
{
    const struct {
        std::string from, to;
        int line;
        const char* problem;
    } cases[] = {
        {"  RVEL 0 7672.6 0\n", "", 9, "vessel 'A' has no RVEL: an orbiting vessel needs RPOS and RVEL"},
        {"  RPOS 6771000 0 0\n", "", 9, "vessel 'A' has no RPOS"},
        {"RPOS 6771000 0 0", "RPOS 6000000 0 0", 11, "RPOS is 6000 km from the Earth's centre, below its surface"},
        {"RPOS 6771000 0 0", "RPOS 2e10 0 0", 11, "RPOS of length 2e+10 m is beyond 1e+10 m"},
        {"RPOS 6771000 0 0", "RPOS nan 0 0", 11, "RPOS needs three numbers"},
        {"RVEL 0 7672.6 0", "RVEL 0 2e5 0", 12, "RVEL of length 200000 m/s is beyond 100000 m/s"},
        {"VROT 0 0 1", "VROT 0 0 1e4", 14, "VROT of length 10000 deg/s is beyond 1000 deg/s"},
        {"AROT 0 0 0", "AROT 0 400 0", 13, "AROT angles are within -360..360 degrees"},
        {"PRPLEVEL 0:1", "PRPLEVEL 0:1.5", 15, "with a level 0..1"},
        {"THLEVEL 0:0", "THLEVEL 0:-0.1", 16, "with a level 0..1"},
        {"STATUS Orbiting Earth", "STATUS Orbiting Mars", 10, "simulates Earth alone, not 'Mars'"},
        {"System Earth", "System Jupiter", 2, "simulates Earth alone: System is Earth or Sol"},
        {"END_FOCUS\n", "END_FOCUS\nBEGIN_FOCUS\n  Ship A\nEND_FOCUS\n", 8,
         "a second BEGIN_FOCUS block (the first is at line 5)"},
        {"END_ENVIRONMENT\n", "END_ENVIRONMENT\nBEGIN_ENVIRONMENT\nEND_ENVIRONMENT\n", 5,
         "a second BEGIN_ENVIRONMENT block (the first is at line 1)"},
        {"  Ship A\n", "  Ship A\n  Ship A\n", 7, "a second focus ship (the first is at line 6)"},
        {"  Date MJD 61000.5\n", "  Date MJD 61000.5\n  Date MJD 61001\n", 4, "Date appears twice"},
        {"5 click 1", "1e400 click 1", 20, "the action's time is not a number"},
    };
    for (const auto& c : cases) {
        try {
            sim::parseScenario(replaced(kBase, c.from, c.to), "bad.scn");
            ADD_FAILURE() << "no error for " << c.to;
        } catch (const sim::InputError& e) {
            EXPECT_EQ(e.line(), c.line) << c.to << ": " << e.what();
            EXPECT_NE(e.problem().find(c.problem), std::string::npos) << c.to << ": " << e.what();
        }
    }
    // Sol is the real host's name for the system; the host simulates its Earth.
    EXPECT_EQ(sim::parseScenario(replaced(kBase, "System Earth", "System Sol"), "sol.scn").system, "Sol");
}

// Set up and checked for a step against the build tree's QRM_Shade: the state's indices,
// the thruster groups an action names, the step's range, the vessel's spin and the burn's
// time. An empty problem: the step is accepted.
TEST(ScenarioValidation, RunSetUpAndStepAreCheckedAgainstTheVessels)
{
    const std::string base = shadeBurn();
    const struct {
        std::string from, to;
        double step;
        const char* problem;
        const char* lineMarker;  // the line the error names; null: none
    } cases[] = {
        {"PRPLEVEL 0:1", "PRPLEVEL 3:1", 0.1, "'Shade1' has no propellant resource 3", "PRPLEVEL"},
        {"PRPLEVEL 0:1", "PRPLEVEL 0:1\n  THLEVEL 5:0.5", 0.1, "'Shade1' has no thruster 5", "THLEVEL"},
        {"thrust Shade1 main 1", "thrust Shade1 hover 1", 0.1, "'Shade1' has no thruster group 'hover'", "10 thrust"},
        {"", "", 20.0, "the step must be from 0.001 s to 10 s, not 20 s", nullptr},
        {"", "", 0.0005, "the step must be from 0.001 s to 10 s, not 0.0005 s", nullptr},
        // 10 s on a grid of 3 s steps is met at 12 s: the orbit turns 2 s x 0.065 deg/s.
        {"", "", 3.0, "the burn due at 10 s starts at 12 s with steps of 3 s; the orbit turns 0.13 degrees",
         "10 thrust"},
        {"", "", 2.0, "", nullptr},  // meets 10 s
        {"", "", 0.3, "", nullptr},  // 0.2 s late: 0.013 degrees
        // 5 deg/s turns 2.5 degrees in a step of 0.5 s, half a degree in one of 0.1 s.
        {"PRPLEVEL 0:1", "PRPLEVEL 0:1\n  VROT 0 0 5", 0.5,
         "a step of 0.5 s turns 'Shade1' (spinning at 5 deg/s) by 2.5 degrees; at most 1 degree a step",
         "Shade1:QRM_Shade"},
        {"PRPLEVEL 0:1", "PRPLEVEL 0:1\n  VROT 0 0 5", 0.1, "", nullptr},
    };
    testing_support::ScratchTree tree;
    for (const auto& c : cases) {
        const std::string text = c.from.empty() ? base : replaced(base, c.from, c.to);
        const auto file = tree.write("case.scn", text);
        std::string problem;
        int line = 0;
        try {
            sim::ScenarioRun run(testing_support::buildTree(), sim::parseScenario(text, file));
            run.checkStep(c.step);
        } catch (const sim::InputError& e) {
            problem = e.problem();
            line = e.line();
        } catch (const std::invalid_argument& e) {
            problem = e.what();
        }
        SCOPED_TRACE(c.to + " step " + std::to_string(c.step) + ": " + problem);
        if (*c.problem == '\0') {
            EXPECT_EQ(problem, "");
            continue;
        }
        EXPECT_NE(problem.find(c.problem), std::string::npos);
        EXPECT_EQ(line, c.lineMarker ? lineOf(text, c.lineMarker) : 0);
    }
    // run() checks its step as checkStep does.
    sim::ScenarioRun run(testing_support::buildTree(), sim::parseScenario(base, "burn.scn"));
    EXPECT_THROW(run.run({20.0, 40.0}), std::invalid_argument);
    EXPECT_THROW(run.run({3.0, 40.0}), sim::InputError);
    EXPECT_DOUBLE_EQ(run.host().simTime(), 0.0);
}

// Steps of 2 s: three actions inside the first step all run at its end (before the
// second step), in their order: the camera stays where the last put it. One between
// later boundaries runs at the next.
// Each action's event has the time it ran and the time it was due.
TEST(ScenarioActions, EveryActionRunsAtTheFirstBoundaryAtOrAfterItsTime)
{
    std::string text = shadeBurn();
    text = text.substr(0, text.find("BEGIN_ACTIONS")) +
           "BEGIN_ACTIONS\n"
           "  0.5 camera place 1 0 0\n"
           "  1.2 camera place 2 0 0\n"
           "  1.9 camera place 3 0 0\n"
           "  4 thrust Shade1 main 0\n"
           "  5.3 camera place 4 0 0\n"
           "  8 end\n"
           "END_ACTIONS\n";
    sim::ScenarioRun run(testing_support::buildTree(), sim::parseScenario(text, "timing.scn"));
    std::vector<VECTOR3> cameraAfterStep;
    run.run({2.0, -1.0}, [&](double) { cameraAfterStep.push_back(run.host().camera().posGlobal()); });

    const struct {
        const char* action;
        double ran, due;
        const char* text;
    } expected[] = {
        {"camera place 1", 2.0, 0.5, "camera place 1 0 0 (due at 0.5 s)"},
        {"camera place 2", 2.0, 1.2, "camera place 2 0 0 (due at 1.2 s)"},
        {"camera place 3", 2.0, 1.9, "camera place 3 0 0 (due at 1.9 s)"},
        {"thrust", 4.0, 4.0, "thrust Shade1 main 0"},  // on a boundary: on time
        {"camera place 4", 6.0, 5.3, "camera place 4 0 0 (due at 5.3 s)"},
    };
    double previous = 0.0;
    std::size_t order = 0;
    for (const auto& x : expected) {
        const sim::HostEvent* e = actionEvent(run.host(), x.action);
        ASSERT_NE(e, nullptr) << x.action;
        EXPECT_DOUBLE_EQ(e->time, x.ran) << x.action;
        EXPECT_DOUBLE_EQ(e->as<sim::ActionEvent>()->scheduled, x.due) << x.action;
        EXPECT_EQ(e->as<sim::ActionEvent>()->line, x.text);
        EXPECT_GE(e->time, previous);
        previous = e->time;
        const auto& all = run.host().events().all();
        const auto index = static_cast<std::size_t>(
            std::find_if(all.begin(), all.end(), [&](const sim::HostEvent& h) { return &h == e; }) - all.begin());
        EXPECT_GE(index, order) << x.action << " ran out of order";
        order = index;
    }
    ASSERT_EQ(cameraAfterStep.size(), 4u);
    EXPECT_VEC_NEAR(cameraAfterStep[1], (VECTOR3{3, 0, 0}), 0.0);  // the last of the three
    EXPECT_VEC_NEAR(cameraAfterStep[3], (VECTOR3{4, 0, 0}), 0.0);
    EXPECT_TRUE(run.pending().empty());
}

// Dialog actions that find nothing to work are reported as warnings naming the action's
// line (here the lines are labels given to the actions, not read from a file).
TEST(ScenarioActions, DialogActionsThatDoNothingAreWarnedOf)
{
    sim::Scenario s = sim::readScenario(testing_support::buildTree() / "Scenarios" / "Veskar" / "payload-release.scn");
    s.actions = {{1.0, 41, sim::ClickAction{1}, {}},
                 {2.0, 42, sim::CommandAction{sim::ActionText("Veskar Payload Release")}, {}},
                 {3.0, 43, sim::ClickAction{99}, {}},
                 {4.0, 44, sim::EscAction{}, {}},
                 {5.0, 45, sim::EnterAction{}, {}}};
    sim::ScenarioRun run(testing_support::buildTree(), s);
    run.run({0.1, 6.0});
    const std::string file = s.file.string();
    const std::vector<std::string> expected = {
        file + ":41: click: no dialog is open",
        file + ":43: click: the open dialog has no button '99' to click",
        file + ":45: enter: no dialog is open",
    };
    std::vector<std::string> warnings;
    for (const auto& w : run.host().warnings()) {
        if (w.rfind(file, 0) == 0)
            warnings.push_back(w);
    }
    EXPECT_EQ(warnings, expected);
}

// Checking and running an action go by its typed value alone: words kept as written (here
// made to disagree with it) are only what a save and the timeline show; an action made in
// code, with no words at all, runs as one read from a file.
TEST(ScenarioActions, RunByTheirTypedValuesAlone)
{
    sim::Scenario s = sim::parseScenario(shadeBurn(), "typed.scn");
    s.actions = {
        {1.0, 51, sim::CameraPlaceAction{{7.0, 8.0, 9.0}}, sim::ActionWords({"place", "1", "2", "3"})},
        {1.0, 52, sim::ThrustAction{sim::ActionText("Shade1"), 0.25, THGROUP_MAIN},
         sim::ActionWords({"Shade1", "main", "1"})},
        {1.5, 53, sim::FocusAction{sim::ActionText("Shade1")}, {}},
        {2.0, 54, sim::EndAction{}, {}},
    };
    sim::ScenarioRun run(testing_support::buildTree(), s);
    run.run({0.5, -1.0});
    EXPECT_DOUBLE_EQ(run.host().simTime(), 2.0);
    EXPECT_VEC_NEAR(run.host().camera().posGlobal(), (VECTOR3{7.0, 8.0, 9.0}), 0.0);
    EXPECT_EQ(sim::thrusterGroupLevel(*run.host().findVessel("Shade1"), THGROUP_MAIN), 0.25);
    ASSERT_NE(actionEvent(run.host(), "camera place 1 2 3"), nullptr) << "the timeline shows the words as written";

    // A vessel that is not there is refused before the first step, at the action's line,
    // whether or not it has words.
    s.actions = {{1.0, 61, sim::VisualAction{sim::ActionText("Nobody"), true}, {}}};
    try {
        sim::ScenarioRun refused(testing_support::buildTree(), s);
        ADD_FAILURE() << "no error for a visual of a vessel that is not there";
    } catch (const sim::InputError& e) {
        EXPECT_EQ(e.line(), 61);
        EXPECT_NE(std::string(e.what()).find("no vessel 'Nobody'"), std::string::npos) << e.what();
    }
}

// A scenario made in code (as a sweep or a saved state makes one) is loaded as safely as a
// file is read: a port joined to, or a focus on, a vessel the scenario does not have is an
// error at its line, never a record that is not there.
TEST(ScenarioLoading, AMateOrFocusTheScenarioDoesNotHaveIsAnErrorAtItsLine)
{
    const sim::Scenario base = sim::readScenario(testing_support::buildTree() / "Scenarios" / "Veskar" / "payload-release.scn");
    ASSERT_FALSE(base.vessels.empty());
    struct Case {
        const char* what;
        std::function<void(sim::Scenario&)> spoil;
        int line;
        std::string message;
    };
    const Case cases[] = {
        {"a port joined to nobody",
         [](sim::Scenario& s) { s.vessels.front().docks.push_back({0, 0, "Nobody", 71}); }, 71,
         "no vessel 'Nobody' in the scenario to dock to"},
        {"a focus on nobody", [](sim::Scenario& s) { s.focus = "Nobody", s.focusLine = 72; }, 72,
         "no vessel 'Nobody' in the scenario to focus on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::Scenario s = base;
        c.spoil(s);
        try {
            sim::ScenarioRun run(testing_support::buildTree(), s);
            ADD_FAILURE() << "loaded";
        } catch (const sim::InputError& e) {
            EXPECT_EQ(e.line(), c.line);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}
