// The interactive view's drawing: dialogs placed from their templates' dialog units, and
// whole screens that fit the terminal whatever they hold.

#include <gtest/gtest.h>

#include "app/cli/commands.h"
#include "app/tui/dialog_drawing.h"
#include "app/tui/screen_drawing.h"
#include "app/live/snapshot.h"
#include "app/tui/text_cells.h"
#include "sim/scenario/scenario_run.h"
#include "tests/support/test_tree.h"

using namespace app::tui;
using testing_support::buildTree;

namespace {

// A control's rectangle in dialog units, and the terminal cells expected for it.
struct CellCase {
    int x, y, cx, cy;
    CellRect cells;
};

// gtest uses this to name a failing case by its rectangle.
void PrintTo(const CellCase& c, std::ostream* os)
{
    *os << c.x << "," << c.y << " " << c.cx << "x" << c.cy;
}

class ControlCells : public testing::TestWithParam<CellCase> {};

TEST_P(ControlCells, ThreeUnitsToAColumnAndEightToARow)
{
    const CellCase& c = GetParam();
    const CellRect r = controlCells({0, "static", "", 0, c.x, c.y, c.cx, c.cy});
    EXPECT_EQ(r.top, c.cells.top);
    EXPECT_EQ(r.left, c.cells.left);
    EXPECT_EQ(r.rows, c.cells.rows);
    EXPECT_EQ(r.cols, c.cells.cols);
}

// The expected cells take each edge as the floor of its dialog units divided by 3 for columns or 8
// for rows. The size is then far edge minus near edge, with at least one cell. For the button, the
// top is floor(12/8)=1 and the left floor(11/3)=3. The bottom is floor(42/8)=5, giving 4 rows, and
// the right floor(113/3)=37, giving 34 columns. In the last case the floor goes downward for
// negatives: floor(-9/8) is -2 and floor(-4/3) is -2.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, ControlCells,
    testing::Values(CellCase{11, 12, 102, 30, {1, 3, 4, 34}},  // the release dialog's button
                    CellCase{7, 48, 108, 18, {6, 2, 2, 36}},   // its label
                    CellCase{5, 0, 114, 84, {0, 1, 10, 38}},   // its group box
                    CellCase{47, 66, 30, 12, {8, 15, 1, 10}},  // its angle
                    CellCase{0, 0, 1, 1, {0, 0, 1, 1}},        // never less than a cell
                    CellCase{-4, -9, 8, 10, {-2, -2, 2, 3}}));

// The release dialog as the plug-in opens it in a host.
DialogState releaseDialog()
{
    // With the scenario's actions cleared, only the picked command opens a dialog, and the size
    // check below holds that to exactly one.
    sim::Scenario s = sim::readScenario(app::defaultScenario(buildTree()));
    s.actions.clear();
    sim::ScenarioRun run(buildTree(), s);
    run.host().customCommands().pick("Veskar Payload Release");
    const auto open = run.host().dialogs().openDialogs();
    EXPECT_EQ(open.size(), 1u);
    return dialogState(*run.host().dialogs().dialog(open.at(0)));
}

TEST(DialogDrawing, TheReleaseDialogFromItsCompiledTemplate)
{
    DialogState d = releaseDialog();
    for (auto& c : d.controls) {
        // Control 1005 gets a fixed text so the expected screen does not depend on the angle. Its
        // degree sign is two bytes but one cell, and the closing bracket lines up only if the
        // drawing pads by cells.
        if (c.id == 1005)
            c.text = "-12.34\xC2\xB0";
    }
    const std::vector<std::string> expected = {
        "+- Veskar Payload Release -------------[x]+",
        "| +- Tether: Veskar1 ------------------+  |",
        "| | +================================+ |  |",
        "| | |      Arm Payload Release       | |  |",
        "| | |                                | |  |",
        "| | +================================+ |  |",
        "| |                                    |  |",
        "| |   Angle between payload velocity   |  |",
        "| | vector and tether velocity vector: |  |",
        "| |             [-12.34\xC2\xB0 ]             |  |",
        "| +------------------------------------+  |",
        "|                                         |",
        "+-----------------------------------------+",
    };
    EXPECT_EQ(drawDialog(d).screen().lines, expected);
}

TEST(DialogDrawing, HiddenControlsAreNotDrawnAndFlatButtonsGetBrackets)
{
    DialogState d;
    d.title = "T";
    d.cx = 60, d.cy = 24;
    // The 0x10000000 bit marks a visible control, so the control without it is not drawn. A low 1
    // on a button makes it the default, drawn in angle brackets, and a low 2 on a static
    // right-aligns it. The dialog is 60/3=20 columns and 24/8=3 rows inside its frame. The OK
    // button runs from column 1 to floor(33/3)=11, which is 10 cells.
    d.controls = {{1, "button", "OK", 0x10000001, 3, 0, 30, 8},   // default, one row high
                  {2, "button", "No", 0x10000000, 33, 0, 24, 8},
                  {3, "static", "hidden", 0x00000000, 3, 8, 54, 8},
                  {4, "static", "right", 0x10000002, 3, 16, 54, 8}};
    EXPECT_EQ(drawDialog(d).screen().lines, (std::vector<std::string>{
                                                "+- T ----------------+",
                                                "| <   OK   >[  No  ] |",
                                                "|                    |",
                                                "|              right |",
                                                "+--------------------+",
                                            }));
}

// Every field is filled past what fits, including a 60-character name, 40 long events, an unbound
// orbit and a debug line ending in an escape sequence. This makes each part of the screen cut or
// scroll.
ViewModel busyView()
{
    ViewModel v;
    v.scenario = "payload-release.scn";
    v.simTime = 123456.75;
    v.timeAcceleration = 1000;
    v.behind = true;
    FocusState f;
    f.name = std::string(60, 'N');
    f.className = "Veskar";
    f.orbit.bound = false;
    f.tether = TetherState{0.859, std::string(50, 'P'), -179.99};
    f.lights = 22, f.lightsOn = 5;
    v.focus = f;
    for (int i = 0; i < 12; ++i)
        v.vessels.push_back("Vessel" + std::to_string(i));
    v.focusIndex = 3;
    v.commands = {"Veskar Payload Release", std::string(90, 'C')};
    for (int i = 0; i < 40; ++i)
        v.events.push_back({i * 1.5, "event " + std::to_string(i) + std::string(100, '.')});
    v.debugLine = std::string(300, 'd') + "\x1B[2J";
    return v;
}

struct FitCase {
    const char* what;
    int columns, rows;
    // These flags choose which overlays are opened on top of the busy view.
    bool menu, dialog, prompt;
};

void PrintTo(const FitCase& c, std::ostream* os)
{
    *os << c.what;
}

class ScreenFit : public testing::TestWithParam<FitCase> {};

TEST_P(ScreenFit, EveryLineIsAsWideAsTheTerminal)
{
    const FitCase& c = GetParam();
    ViewModel v = busyView();
    if (c.menu)
        v.menu = CommandMenu{1};
    if (c.dialog)
        v.dialog = releaseDialog();
    if (c.prompt)
        v.quitPrompt = QuitPrompt{"/a/very/long/folder/name/" + std::string(120, 'f') + ".scn", ""};
    const Screen s = drawScreen(v, c.columns, c.rows);
    // The screen has exactly as many lines as the terminal has rows, whatever it holds.
    ASSERT_EQ(static_cast<int>(s.lines.size()), c.rows) << c.what;
    for (const std::string& line : s.lines) {
        // widthOf counts cells, so each line is padded or cut to exactly the terminal's width. The
        // escape in the debug line must not reach any line.
        EXPECT_EQ(widthOf(line), c.columns) << c.what << ": " << line;
        EXPECT_EQ(line.find('\x1B'), std::string::npos) << c.what;
    }
    // A highlight must end within its line.
    for (const Highlight& h : s.highlights)
        EXPECT_LE(h.col + h.width, c.columns) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenFit,
                         testing::Values(FitCase{"80x24, the state only", 80, 24, false, false, false},
                                         FitCase{"80x24, the dialog", 80, 24, false, true, false},
                                         FitCase{"80x24, the command list", 80, 24, true, false, false},
                                         FitCase{"80x24, quitting", 80, 24, false, true, true},
                                         FitCase{"larger", 132, 50, false, true, false},
                                         FitCase{"too narrow", 79, 24, false, true, true},
                                         FitCase{"too low", 80, 23, false, false, false},
                                         FitCase{"tiny", 10, 3, false, false, true}));

bool contains(const Screen& s, const std::string& text)
{
    for (const std::string& line : s.lines) {
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

TEST(ScreenDrawing, ALargerTerminalShowsMoreEventsTheLatestLast)
{
    const ViewModel v = busyView();
    const Screen small = drawScreen(v, 80, 24);
    const Screen large = drawScreen(v, 80, 40);
    // The number is followed by the dots of its padding, so "event 3" alone cannot match event 35.
    // At 24 rows, events 35 to 39 are shown.
    EXPECT_TRUE(contains(small, "event 39."));
    EXPECT_TRUE(contains(small, "event 35."));
    EXPECT_FALSE(contains(small, "event 34."));
    // Sixteen more rows show sixteen more events, from 19 on.
    EXPECT_TRUE(contains(large, "event 19."));
    EXPECT_FALSE(contains(large, "event 18."));
    // Event 39 at 39 x 1.5 = 58.5 s sits on row 21, the latest last. Its time is right-aligned in
    // ten columns and followed by " s  ".
    EXPECT_EQ(small.lines[21].substr(0, 20), "      58.5 s  event ");
}

TEST(ScreenDrawing, ATooSmallTerminalIsAskedToGrowAndSaysHowToQuit)
{
    ViewModel v = busyView();
    // Below 80 x 24, the text says what is needed and what is there, and each line is still padded
    // to the full width.
    const Screen grow = drawScreen(v, 40, 6);
    EXPECT_EQ(grow.lines[0], "The view needs 80 x 24 cells; this      ");
    EXPECT_EQ(grow.lines[1], "terminal has 40 x 6. q quits.           ");

    // q asks where to save, here too; the name being typed stays on the last row.
    v.quitPrompt = QuitPrompt{"x.scn", ""};
    const Screen quitting = drawScreen(v, 40, 6);
    EXPECT_EQ(quitting.lines[0], "The view needs 80 x 24 cells; this      ");
    EXPECT_EQ(quitting.lines[1], "terminal has 40 x 6. Quit: Enter saves  ");
    EXPECT_EQ(quitting.lines[2], "to this file and quits, with no name    ");
    EXPECT_EQ(quitting.lines[3], "just quits; Esc: back.                  ");
    EXPECT_EQ(quitting.lines[4], "Save to: x.scn_                         ");
    // Even with three rows, the name being typed keeps the last row.
    EXPECT_EQ(drawScreen(v, 40, 3).lines[2], "Save to: x.scn_                         ");

    v.quitPrompt->askingOverwrite = true;
    // With 79 columns the terminal is still too small, and the overwrite question takes the place
    // of the quit prompt's text.
    const Screen overwrite = drawScreen(v, 79, 24);
    EXPECT_EQ(overwrite.lines[0], "The view needs 80 x 24 cells; this terminal has 79 x 24. This file exists.     ");
    EXPECT_EQ(overwrite.lines[1], "Overwrite it? y: yes, save and quit; n: no, back to the name.                  ");
    EXPECT_EQ(overwrite.lines[2], "Save to: x.scn_                                                                ");
}

}  // namespace
