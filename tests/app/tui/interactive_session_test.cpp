// The interactive session with the real modules of the build tree: the default scenario
// without its scripted actions, driven by keys as a user at the terminal drives it.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>

#include <gtest/gtest.h>

#include "app/cli/commands.h"
#include "app/tui/session.h"
#include "app/live/snapshot.h"
#include "app/tui/state_panel.h"
#include "sim/scenario/scenario.h"
#include "tests/support/test_tree.h"

using app::tui::Key;
using app::tui::Session;
using app::tui::SessionOptions;
using app::tui::ViewModel;
using testing_support::buildTree;
using K = Key::Kind;

namespace {

// Goes through unsigned char so that a byte above 0x7F becomes a positive key code instead of a
// sign-extended negative one.
Key ch(char c)
{
    return {K::Char, static_cast<unsigned char>(c)};
}

// Drops every scripted action, so that in these tests the only things that happen are what the
// test's own keys and advance calls cause.
sim::Scenario defaultScenarioWithoutActions()
{
    sim::Scenario s = sim::readScenario(app::defaultScenario(buildTree()));
    s.actions.clear();
    return s;
}

// The run is declared before the session, so it is constructed first and the session is built on a
// run that already exists; swapping the two members would hand the session an unconstructed run.
struct Live {
    explicit Live(SessionOptions options = {}, sim::Scenario scenario = defaultScenarioWithoutActions())
        : run(buildTree(), std::move(scenario)), session(run, options)
    {
    }

    // Presses each key in order, as separate presses.
    void press(std::initializer_list<Key> keys)
    {
        for (const Key& k : keys)
            session.press(k);
    }
    // Types the text one byte at a time, so a path with multi-byte characters reaches the session
    // as successive Char keys.
    void typeText(const std::string& text)
    {
        for (char c : text)
            session.press(ch(c));
    }

    sim::ScenarioRun run;
    Session session;
};

// Returns null both when no dialog is open and when the open dialog has no control with that id.
// The pointer points into the given view's dialog, so it is only usable while that view lives.
const app::tui::ControlState* control(const ViewModel& v, int id)
{
    if (!v.dialog)
        return nullptr;
    for (const auto& c : v.dialog->controls) {
        if (c.id == id)
            return &c;
    }
    return nullptr;
}

// Falls back to a marker text instead of dereferencing null, so a missing control shows up as a
// failed comparison rather than a crash.
std::string controlText(const ViewModel& v, int id)
{
    const auto* c = control(v, id);
    return c ? c->text : "(no control)";
}

// Only an exact text match counts; an event that merely contains the text does not.
bool hasEvent(const ViewModel& v, const std::string& text)
{
    for (const auto& e : v.events) {
        if (e.text == text)
            return true;
    }
    return false;
}

}  // namespace

// F4 opens a command list with one entry. Enter runs that entry, which closes the list, opens its
// dialog and logs a command event. Before any advance, the angle control still shows its
// placeholder.
TEST(InteractiveSession, TheCommandListOpensTheReleaseDialogWithItsLiveAngle)
{
    Live live;
    live.press({{K::F4}});
    ViewModel v = live.session.view();
    ASSERT_TRUE(v.menu.has_value());
    EXPECT_EQ(v.commands, std::vector<std::string>{"Veskar Payload Release"});
    EXPECT_FALSE(v.dialog.has_value());

    live.press({{K::Enter}});
    v = live.session.view();
    EXPECT_FALSE(v.menu.has_value());
    ASSERT_TRUE(v.dialog.has_value());
    EXPECT_EQ(v.dialog->title, "Veskar Payload Release");
    EXPECT_TRUE(v.dialog->captionClose);
    EXPECT_EQ(controlText(v, 1004), "Tether: Veskar1");
    EXPECT_EQ(controlText(v, 1), "Arm Payload Release");
    EXPECT_EQ(controlText(v, 1005), "-xxx.xx");  // no step yet
    EXPECT_TRUE(hasEvent(v, "command: Veskar Payload Release"));

    // One advance runs a step, and the control then shows a number followed by the two-byte degree
    // sign.
    live.session.advance(0.1);
    v = live.session.view();
    // The plug-in wrote the angle it read at the start of the step; the view's own angle is
    // of the end of the step, less than a tenth of a degree further on.
    const std::string shown = controlText(v, 1005);
    // Because the text ends in the degree sign, std::stod reads the number in front of it and
    // stops there.
    ASSERT_EQ(shown.substr(shown.size() - 2), "\xC2\xB0");
    ASSERT_TRUE(v.focus && v.focus->tether);
    EXPECT_NEAR(std::stod(shown), v.focus->tether->payloadAngle, 0.1);
    EXPECT_NEAR(v.focus->tether->payloadAngle, 50.0, 0.2);
    EXPECT_EQ(v.focus->tether->payload, "Canister");
}

TEST(InteractiveSession, ArmedAndSpedUpItThrowsThePayloadAndTheButtonReadsArmAgain)
{
    Live live;
    // F4 and Enter open the dialog. The second Enter presses its focused button, which arms the
    // release and relabels the button to Disarm.
    live.press({{K::F4}, {K::Enter}, {K::Enter}});
    EXPECT_EQ(controlText(live.session.view(), 1), "Disarm Payload Release");
    // Each '+' multiplies the acceleration by ten: 1, 10, 100, 1000.
    live.press({ch('+'), ch('+'), ch('+')});
    ASSERT_EQ(live.session.timeAcceleration(), 1000);

    // 0.1 s of real time is 100 s of simulation at x1000: the swing reaches the top well
    // within it.
    live.session.advance(0.1);
    const ViewModel v = live.session.view();
    EXPECT_NEAR(v.simTime, 100.0, 1e-6);
    // Said as the run report says it, with the payload angle in the step it let go.
    const std::regex release("release: Veskar1 port 4 lets go of Canister, payload angle "
                             "0\\.[0-9]{6} rad \\(0\\.[0-9]{4} deg\\)");
    // Counting the matches, rather than looking for one, checks that the release is reported
    // exactly once over the 100 s.
    EXPECT_EQ(std::count_if(v.events.begin(), v.events.end(),
                            [&](const auto& e) { return std::regex_match(e.text, release); }),
              1);
    // Once the payload is let go, the button is unarmed again and the angle control returns to its
    // placeholder. The view's payload angle is NaN, not the last value it read.
    EXPECT_EQ(controlText(v, 1), "Arm Payload Release");
    EXPECT_EQ(controlText(v, 1005), "-xxx.xx");
    ASSERT_TRUE(v.focus && v.focus->tether);
    EXPECT_EQ(v.focus->tether->payload, "");
    EXPECT_TRUE(std::isnan(v.focus->tether->payloadAngle));
}

TEST(InteractiveSession, EscClosesTheDialogAndAReopenedOneIsDisarmed)
{
    Live live;
    // Escape comes after the arming Enter, so what this test shows is that closing the dialog also
    // ends its arming.
    live.press({{K::F4}, {K::Enter}, {K::Enter}, {K::Escape}});
    EXPECT_FALSE(live.session.view().dialog.has_value());
    // Disarmed: the swing passes the top with the dialog closed, and nothing is released.
    live.press({ch('+'), ch('+'), ch('+')});
    live.session.advance(0.1);
    // The dialog is reopened only after the 100 s have passed, so the button text read here
    // belongs to a fresh dialog that stayed closed through the swing.
    live.press({{K::F4}, {K::Enter}});
    const ViewModel v = live.session.view();
    EXPECT_EQ(controlText(v, 1), "Arm Payload Release");
    EXPECT_EQ(v.focus->tether->payload, "Canister");
}

TEST(InteractiveSession, TheCommandListMovesWithinItsEntriesAndEscClosesIt)
{
    Live live;
    live.press({{K::F4}, {K::Down}, {K::Down}});
    // Down does not go past the last entry, and with only one entry the selection stays at 0.
    EXPECT_EQ(live.session.view().menu->selected, 0);  // one command only
    // Up at the first entry changes nothing. Escape then closes the list without opening any
    // dialog.
    live.press({{K::Up}, {K::Escape}});
    const ViewModel v = live.session.view();
    EXPECT_FALSE(v.menu.has_value());
    EXPECT_FALSE(v.dialog.has_value());
}

// A row of the clock table. It gives the keys pressed first, then the wall-clock seconds passed to
// successive advance calls, then the simulation time and acceleration expected after them.
struct ClockCase {
    const char* what;
    std::vector<Key> keys;
    std::vector<double> wallSeconds;  // one advance() each
    double simTime;                   // [s] after them
    // This is the acceleration reported after all the keys and advances; the cases below only
    // produce 1, 10 or 1000.
    int acceleration;
};

// Prints only the description, so each parameterised test names the case it stands for.
void PrintTo(const ClockCase& c, std::ostream* os)
{
    *os << c.what;
}

class SessionClock : public testing::TestWithParam<ClockCase> {};

// The simulation time is read from the run's host, not from the view, so the check is against what
// was actually stepped.
TEST_P(SessionClock, StepsWholeStepsOfTheRealTimeAtTheAcceleration)
{
    const ClockCase& c = GetParam();
    Live live;
    for (const Key& k : c.keys)
        live.session.press(k);
    for (double wall : c.wallSeconds)
        live.session.advance(wall);
    EXPECT_NEAR(live.run.host().simTime(), c.simTime, 1e-9) << c.what;
    EXPECT_EQ(live.session.timeAcceleration(), c.acceleration) << c.what;
}

// Worked cases. At x10, 0.25 s of wall time gives 2.5 s. At x1, the part of 0.25 s that fills no
// whole step is carried into the next 0.05 s, and the total comes to 0.3. '=' acts as '+' and '_'
// as '-'. Of 5 s of wall time only 1 s is stepped. A negative wall time steps nothing, and the
// following 0.1 s is still stepped in full. Space pauses and a second space resumes. 'q' opens the
// quit prompt, which holds the clock.
INSTANTIATE_TEST_SUITE_P(
    Keys, SessionClock,
    testing::Values(ClockCase{"real time, the rest carried over", {}, {0.25, 0.05}, 0.3, 1},
                    ClockCase{"ten times", {ch('+')}, {0.25}, 2.5, 10},
                    ClockCase{"no faster than 1000", {ch('+'), ch('='), ch('+'), ch('+')}, {0.01}, 10.0, 1000},
                    ClockCase{"no slower than 1", {ch('+'), ch('-'), ch('-'), ch('_')}, {0.3}, 0.3, 1},
                    ClockCase{"paused", {ch(' ')}, {1.0}, 0.0, 1},
                    ClockCase{"paused and running again", {ch(' '), ch(' ')}, {0.2}, 0.2, 1},
                    ClockCase{"at most a second caught up", {}, {5.0}, 1.0, 1},
                    ClockCase{"a clock going back", {}, {-1.0, 0.1}, 0.1, 1},
                    ClockCase{"stopped while asking where to save", {ch('q')}, {1.0}, 0.0, 1}));

TEST(InteractiveSession, SteppingOutOfTimeDropsTheRestAndSaysSo)
{
    Live live;
    // The callback answers true at once, so not a single step runs. The second of wall time is
    // dropped rather than carried over, and the view reports that it is behind.
    live.session.advance(1.0, [] { return true; });
    EXPECT_EQ(live.run.host().simTime(), 0.0);
    EXPECT_TRUE(live.session.view().behind);
    // The next plain advance clears the behind flag and steps only its own 0.1 s, not the dropped
    // second as well.
    live.session.advance(0.1);
    EXPECT_FALSE(live.session.view().behind);
    EXPECT_NEAR(live.run.host().simTime(), 0.1, 1e-12);
}

TEST(InteractiveSession, TheLKeySwitchesTheFocusTethersLights)
{
    Live live;
    live.session.advance(0.1);  // the first step gives the tether its visual, lights on
    // Counts Veskar1's active beacons on the host itself, so the view's count is checked against
    // the vessel and not just against itself.
    const auto shining = [&] {
        int n = 0;
        for (const BEACONLIGHTSPEC* b : live.run.host().findVessel("Veskar1")->beacons)
            n += b->active ? 1 : 0;
        return n;
    };
    std::vector<int> seen;
    // Each pass records the lights before its press. The three values are therefore the state at
    // the start, after 'l' and after 'L', which shows that both cases of the letter switch the
    // lights.
    for (int press = 0; press < 3; ++press) {
        const app::tui::FocusState f = *live.session.view().focus;
        // The total number of lights stays 22, whether they are on or off.
        EXPECT_EQ(f.lights, 22);
        EXPECT_EQ(f.lightsOn, shining());
        seen.push_back(f.lightsOn);
        live.press({ch(press == 1 ? 'L' : 'l')});
    }
    EXPECT_EQ(seen, (std::vector<int>{22, 0, 22}));
}

TEST(InteractiveSession, ADockedVesselShowsTheOrbitOfItsDockedWhole)
{
    // The scenario describes a 400 km circle for the centre of gravity of tether and
    // payload together; the tether's own point moves on the spin. The panel gives the
    // whole's orbit, for either member, and says so; once free, each its own.
    Live live;
    // The first pass checks with the focus on Veskar1, the second after one Tab with the focus on
    // Canister. The port pair in the docked text is given from the focused vessel's side, so it
    // reads 4 to 0 on one and 0 to 4 on the other.
    for (const int tabs : {0, 1}) {
        const app::tui::FocusState f = *live.session.view().focus;
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.orbitOf, (std::vector<std::string>{"Veskar1", "Canister"}));
        EXPECT_EQ(f.dockedTo, tabs == 0 ? "Canister (port 4 to 0)" : "Veskar1 (port 0 to 4)");
        // Both altitudes must be within 1 km of 400 km, which is only true for the orbit of the
        // docked whole.
        EXPECT_NEAR(f.orbit.periapsisAltitude, 400e3, 1e3);
        EXPECT_NEAR(f.orbit.apoapsisAltitude, 400e3, 1e3);
        const std::vector<std::string> lines = app::tui::focusLines(live.session.view());
        // Finds the heading line, then requires two more lines after it: the members in
        // parentheses, and a line starting with the periapsis and apoapsis.
        const auto at = std::find(lines.begin(), lines.end(), "Orbit     of the docked whole");
        ASSERT_NE(at, lines.end());
        ASSERT_LT(at + 2, lines.end());
        EXPECT_EQ(*(at + 1), "          (Veskar1 + Canister):");
        // rfind with position 0 only returns 0 when the line begins with the text, so this is a
        // prefix check.
        EXPECT_EQ((at + 2)->rfind("          Pe 400.0 km, Ap 400.0 km", 0), 0u) << *(at + 2);
        EXPECT_NE(std::find(lines.begin(), lines.end(),
                            tabs == 0 ? "Docked    to Canister (port 4 to 0)" : "Docked    to Veskar1 (port 0 to 4)"),
                  lines.end());
        live.press({{K::Tab}});
    }
    // Undocks directly through the host at Veskar1's port 4. After the two Tabs the focus has
    // wrapped back to Veskar1.
    live.run.host().undock(*live.run.host().findVessel("Veskar1")->docks[4]);
    const app::tui::FocusState f = *live.session.view().focus;
    EXPECT_EQ(f.orbitOf, (std::vector<std::string>{"Veskar1"}));
    EXPECT_EQ(f.dockedTo, "");
    const std::vector<std::string> lines = app::tui::focusLines(live.session.view());
    // Exactly one orbit line starts with Pe right after the label, which is the vessel's own
    // orbit, with no docked-whole heading in front of it.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Orbit     Pe ", 0) == 0; }), 1);
}

TEST(InteractiveSession, TabTakesTheFocusToEachVesselInTurn)
{
    Live live;
    ViewModel v = live.session.view();
    EXPECT_EQ(v.vessels, (std::vector<std::string>{"Veskar1", "Canister"}));
    EXPECT_EQ(v.focusIndex, 0);
    live.press({{K::Tab}});
    v = live.session.view();
    // With two vessels, a single Tab moves the focus to Canister, which has no tether and no
    // lights.
    EXPECT_EQ(v.focusIndex, 1);
    EXPECT_EQ(v.focus->name, "Canister");
    EXPECT_FALSE(v.focus->tether.has_value());
    EXPECT_EQ(v.focus->lights, 0);
    // F3 from Canister brings the focus back to Veskar1.
    live.press({{K::F3}});
    EXPECT_EQ(live.session.view().focus->name, "Veskar1");
}

TEST(InteractiveSession, QuittingSavesTheStateToTheFileTyped)
{
    testing_support::ScratchTree scratch;
    // The quit prompt offers offered.scn as the file name.
    Live live({0.1, scratch.path() / "offered.scn", false});
    // Armed and at x1000, the 0.1 s advance covers 100 s, which is enough for the release to
    // happen.
    live.press({{K::F4}, {K::Enter}, {K::Enter}, ch('+'), ch('+'), ch('+')});
    live.session.advance(0.1);  // past the release
    live.press({ch('q')});
    EXPECT_EQ(live.session.view().quitPrompt->file, (scratch.path() / "offered.scn").string());
    // Ctrl-U clears the offered name first; without it the typed path would be appended to
    // offered.scn.
    live.press({{K::Char, app::tui::kCtrlU}});
    const auto file = scratch.path() / "typed.scn";
    live.typeText(file.string());
    live.press({{K::Enter}});

    ASSERT_TRUE(live.session.finished());
    EXPECT_EQ(live.session.savedTo(), file);
    // Nothing is written under the offered name once another name has been typed.
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "offered.scn"));
    const sim::Scenario saved = sim::readScenario(file);
    // The dialog is still open, disarmed by the release: it is only reopened.
    ASSERT_EQ(saved.actions.size(), 1u);
    // The only saved action runs the command at time 0 and keeps no text as written.
    EXPECT_EQ(saved.actions[0].time, 0.0);
    EXPECT_EQ(saved.actions[0].action, sim::TypedAction(sim::CommandAction{sim::ActionText("Veskar Payload Release")}));
    EXPECT_TRUE(saved.actions[0].asWritten.empty());
    ASSERT_EQ(saved.vessels.size(), 2u);
    const sim::ScenarioVessel* payload = saved.findVessel("Canister");
    ASSERT_NE(payload, nullptr);
    EXPECT_TRUE(payload->docks.empty());  // thrown
    const VECTOR3 pos = live.run.host().findVessel("Canister")->state().posGlobal;
    // Exact equality on doubles: the saved position matches the host's own position bit for bit.
    EXPECT_EQ(payload->rpos.x, pos.x);
    EXPECT_EQ(payload->rpos.y, pos.y);
}

TEST(InteractiveSession, ASavedSessionComesBackWithItsDialogArmed)
{
    testing_support::ScratchTree scratch;
    const auto file = scratch.path() / "armed.scn";
    {
        // On quitting, q followed by Enter accepts the offered name. The file does not exist yet,
        // so no overwrite question is asked.
        Live live({0.1, file, false});
        live.press({{K::F4}, {K::Enter}, {K::Enter}});  // open the dialog, arm
        // A second at x1 leaves the release armed, as the next check requires.
        live.session.advance(1.0);
        ASSERT_EQ(controlText(live.session.view(), 1), "Disarm Payload Release");
        live.press({ch('q'), {K::Enter}});
        ASSERT_EQ(live.session.savedTo(), file);
    }
    // startingActionsOnly keeps the reopening action from the save, so the dialog is back, and
    // armed, at simulation time 0 before any advance.
    Live again({0.1, scratch.path() / "again.scn", true}, app::tui::startingActionsOnly(sim::readScenario(file)));
    const ViewModel v = again.session.view();
    ASSERT_TRUE(v.dialog.has_value());
    EXPECT_EQ(v.dialog->title, "Veskar Payload Release");
    EXPECT_EQ(controlText(v, 1), "Disarm Payload Release");
    EXPECT_EQ(v.simTime, 0.0);

    // The script of a scenario is left out: the default scenario's actions all come later.
    EXPECT_TRUE(app::tui::startingActionsOnly(sim::readScenario(app::defaultScenario(buildTree()))).actions.empty());
}

TEST(InteractiveSession, ASaveThatFailsSaysWhyAndAnEmptyNameQuitsWithoutSaving)
{
    testing_support::ScratchTree scratch;
    // The parent folder does not exist, so writing this file has to fail.
    const auto bad = scratch.path() / "no such folder" / "state.scn";
    Live live({0.1, bad, false});
    live.press({ch('q'), {K::Enter}});
    // A failed save keeps the session open and shows the problem, naming the file.
    EXPECT_FALSE(live.session.finished());
    const std::string problem = live.session.view().quitPrompt->problem;
    EXPECT_NE(problem.find(bad.string() + ": cannot write: "), std::string::npos) << problem;

    // Clearing the name and pressing Enter on an empty name ends the session without saving, which
    // leaves savedTo empty.
    live.press({{K::Char, app::tui::kCtrlU}, {K::Enter}});
    EXPECT_TRUE(live.session.finished());
    EXPECT_TRUE(live.session.savedTo().empty());
    // Keys after the end change nothing.
    live.press({ch('x')});
    // The key pressed after the end is not added to the name; the prompt still holds the cleared,
    // empty name.
    EXPECT_EQ(live.session.view().quitPrompt->file, "");
}

// The quit prompt refuses what `run` refuses for --save, saying why, before it asks to
// overwrite: the scenario being run by any name, a read-only file, the installation's
// files; nothing is written and the prompt stays open for another name.
TEST(InteractiveSession, ASaveThatWouldReplaceAnInputOrAReadOnlyFileIsRefused)
{
    testing_support::ScratchTree scratch;
    // in.scn is first written empty and then overwritten with the default scenario, so the
    // scenario being run lives in the scratch tree.
    const auto scenario = scratch.write("in.scn", "");
    std::filesystem::copy_file(app::defaultScenario(buildTree()), scenario,
                               std::filesystem::copy_options::overwrite_existing);
    // The symlink is relative, so link.scn is the same file as in.scn under another name.
    std::filesystem::create_symlink("in.scn", scratch.path() / "link.scn");
    const auto readOnly = scratch.write("kept.scn", "an earlier save\n");
    // Leaves only the owner's read permission.
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
    sim::Scenario s = sim::readScenario(scenario);
    // Clearing the actions only affects the copy that is run; the file on disk stays as it was.
    s.actions.clear();
    // Taken before any session runs, so the comparison at the end detects any write to the
    // scenario.
    const std::string before = sim::formatScenario(sim::readScenario(scenario));
    const struct {
        std::filesystem::path file;
        std::string problem;
    } cases[] = {{scenario, ": cannot write: is the scenario being run"},
                 {scratch.path() / "link.scn", ": cannot write: is the scenario being run"},
                 {readOnly, ": cannot write: is read-only"},
                 {buildTree() / "Config" / "saved.scn", ": cannot write: is in the installation's Config/ folder"}};
    for (const auto& c : cases) {
        // Each case gets a fresh session offering that file, and q followed by Enter tries to save
        // to it.
        Live live({0.1, c.file, false}, s);
        live.press({ch('q'), {K::Enter}});
        EXPECT_FALSE(live.session.finished()) << c.file;
        ASSERT_TRUE(live.session.view().quitPrompt.has_value());
        // The refusal comes before any overwrite question.
        EXPECT_FALSE(live.session.view().quitPrompt->askingOverwrite) << c.file;
        const std::string problem = live.session.view().quitPrompt->problem;
        EXPECT_NE(problem.find(c.file.string() + c.problem), std::string::npos) << problem;
    }
    // After all four cases, the scenario and the read-only file are unchanged and nothing has been
    // created in Config.
    EXPECT_EQ(sim::formatScenario(sim::readScenario(scenario)), before);
    std::ifstream kept(readOnly);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "an earlier save\n");
    EXPECT_FALSE(std::filesystem::exists(buildTree() / "Config" / "saved.scn"));
}

TEST(InteractiveSession, AnExistingFileIsOverwrittenOnlyWhenTheUserSaysYes)
{
    testing_support::ScratchTree scratch;
    const auto file = scratch.write("state.scn", "an earlier save\n");
    Live live({0.1, file, false});
    live.press({ch('q'), {K::Enter}});
    // The file already exists, so Enter asks before overwriting it.
    ASSERT_TRUE(live.session.view().quitPrompt->askingOverwrite);
    // Any answer other than y or n, even followed by Enter, leaves the question open.
    live.press({ch('x'), {K::Enter}});  // only y or n answers
    EXPECT_TRUE(live.session.view().quitPrompt->askingOverwrite);
    // n goes back to editing the name, and the file keeps its earlier content.
    live.press({ch('n')});
    EXPECT_FALSE(live.session.view().quitPrompt->askingOverwrite);
    EXPECT_EQ(live.session.view().quitPrompt->file, file.string());  // back to the name
    EXPECT_FALSE(live.session.finished());
    std::ifstream kept(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "an earlier save\n");

    // Enter asks the question again, and y writes the current state over the file.
    live.press({{K::Enter}, ch('y')});
    ASSERT_TRUE(live.session.finished());
    EXPECT_EQ(live.session.savedTo(), file);
    EXPECT_EQ(sim::readScenario(file).vessels.size(), 2u);
}

struct PromptCase {
    const char* what;
    std::vector<Key> keys;
    std::string file;  // typed so far
};

void PrintTo(const PromptCase& c, std::ostream* os)
{
    *os << c.what;
}

class QuitPromptEditing : public testing::TestWithParam<PromptCase> {};

TEST_P(QuitPromptEditing, TakesPrintableBytesAndEdits)
{
    // The offered name is "ab", which is what every case below starts from.
    Live live({0.1, "ab", false});
    live.press({ch('q')});
    for (const Key& k : GetParam().keys)
        live.session.press(k);
    ASSERT_TRUE(live.session.view().quitPrompt.has_value()) << GetParam().what;
    EXPECT_EQ(live.session.view().quitPrompt->file, GetParam().file) << GetParam().what;
}

// Backspace removes one character, and nothing once the name is empty. It removes a two-byte
// character whole. Control bytes and Tab are not typed. '+' and 'l' are typed as text, while F4 is
// ignored.
INSTANTIATE_TEST_SUITE_P(
    Keys, QuitPromptEditing,
    testing::Values(PromptCase{"offered", {}, "ab"}, PromptCase{"typed on", {ch('c'), ch(' '), ch('q')}, "abc q"},
                    PromptCase{"backspace", {{K::Backspace}}, "a"},
                    PromptCase{"backspace past the start", {{K::Backspace}, {K::Backspace}, {K::Backspace}}, ""},
                    PromptCase{"a two-byte character goes whole", {{K::Char, 0xC3}, {K::Char, 0xA9}, {K::Backspace}}, "ab"},
                    PromptCase{"control bytes are not typed", {{K::Char, 0x01}, {K::Char, 0x7F}, {K::Tab}}, "ab"},
                    PromptCase{"cleared", {{K::Char, app::tui::kCtrlU}, ch('x')}, "x"},
                    PromptCase{"the view's keys type", {ch('+'), {K::F4}, ch('l')}, "ab+l"}));

TEST(InteractiveSession, EscLeavesTheQuitPromptAndTheViewGoesOn)
{
    Live live;
    // Escape closes the prompt without quitting, and the clock held by the prompt runs again.
    live.press({ch('q'), {K::Escape}});
    EXPECT_FALSE(live.session.view().quitPrompt.has_value());
    EXPECT_FALSE(live.session.finished());
    live.session.advance(0.1);
    EXPECT_NEAR(live.run.host().simTime(), 0.1, 1e-12);
}

TEST(InteractiveSession, WithoutATetherTheCommandSaysSoOnTheDebugLineAtOnce)
{
    sim::Scenario s = sim::readScenario(buildTree() / "Scenarios" / "QRM" / "shade-burn.scn");
    s.actions.clear();
    // Built directly rather than through Live, because this test needs another scenario.
    sim::ScenarioRun run(buildTree(), s);
    Session session(run, {});
    session.press({K::F4});
    session.press({K::Enter});
    const ViewModel v = session.view();
    // No dialog opens. The message appears on the debug line straight away, before any advance,
    // and is also logged as an event with its text in quotes.
    EXPECT_FALSE(v.dialog.has_value());
    EXPECT_EQ(v.debugLine, "Veskar-class vessel not found!");
    EXPECT_TRUE(hasEvent(v, "debug line: \"Veskar-class vessel not found!\""));
    EXPECT_EQ(v.simTime, 0.0);
}

TEST(InteractiveSession, WarningsOfTheLoadLeadTheEvents)
{
    Live live;
    // The warning is added after the session exists, yet it still leads the events, at time 0,
    // ahead of the command event that follows it.
    live.run.host().warn("Meshes/qrm-catcher.msh:2: the GROUPS count 'many' is not a number");
    live.session.press({K::F4});
    live.session.press({K::Enter});  // opens the dialog: an event after the warning
    const ViewModel v = live.session.view();
    ASSERT_GE(v.events.size(), 2u);
    EXPECT_EQ(v.events.front().text, "warning: Meshes/qrm-catcher.msh:2: the GROUPS count 'many' is not a number");
    EXPECT_EQ(v.events.front().time, 0.0);
    EXPECT_NE(v.events.back().text, v.events.front().text);
}

// A long session holds a bounded number of events and warnings, and the view still shows
// the latest ones, after the warnings it keeps and a line counting those it does not.
TEST(InteractiveSession, ALongSessionKeepsTheFirstEventsAndShowsTheLatest)
{
    Live live;
    sim::Host& host = live.run.host();
    // Seven warnings more than are kept, so the view sums them up in a single line: and 7 more
    // warnings.
    const std::size_t warnings = sim::WarningList::kKept + 7;
    for (std::size_t i = 0; i < warnings; ++i)
        host.warn("a.scn:" + std::to_string(i + 1) + ": esc: no dialog is open");
    // The count is taken after the warnings and before the commands, so the later check sees only
    // what the commands add.
    const std::size_t before = host.events().all().size();
    for (int i = 0; i < 10; ++i) {
        host.events().add({0.0, sim::CommandEvent{"C" + std::to_string(i)}});
    }
    ViewModel v = live.session.view();
    ASSERT_EQ(v.events.size(), app::tui::kEventsKept);
    const auto at = [&](const std::string& text) {
        return std::find_if(v.events.begin(), v.events.end(), [&](const auto& e) { return e.text == text; });
    };
    ASSERT_NE(at("warning: ... and 7 more warnings"), v.events.end());
    // The summary line comes before the first command, so the kept warnings and their count stay
    // ahead of later events.
    EXPECT_LT(at("warning: ... and 7 more warnings"), at("command: C0"));
    EXPECT_EQ(v.events.back().text, "command: C9");

    // Three times the per-kind limit of commands: the log stores only kKeptPerKind of them and
    // counts the rest as left out.
    const std::size_t commands = 3 * sim::EventLog::kKeptPerKind;
    for (std::size_t i = 10; i < commands; ++i) {
        host.events().add({0.0, sim::CommandEvent{"C" + std::to_string(i)}});
    }
    EXPECT_EQ(host.events().all().size(), before + sim::EventLog::kKeptPerKind);
    EXPECT_EQ(host.events().leftOut(sim::EventKind::Command), commands - sim::EventLog::kKeptPerKind);
    v = live.session.view();
    ASSERT_EQ(v.events.size(), app::tui::kEventsKept);
    // The view shows the latest commands: with commands equal to three times the limit, it runs
    // from C(commands minus kEventsKept) through C(commands minus 1).
    EXPECT_EQ(v.events.front().text, "command: C" + std::to_string(commands - app::tui::kEventsKept));
    EXPECT_EQ(v.events.back().text, "command: C" + std::to_string(commands - 1));
}
