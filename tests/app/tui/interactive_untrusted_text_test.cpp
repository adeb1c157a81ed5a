// Text from files in the interactive view: a vessel's name and the scenario's file name
// holding terminal escapes, a bell, DEL, C1 controls (raw or as UTF-8), bytes that are no
// UTF-8, or 60 KB, reach the screen escaped and cut, and every line keeps its width.

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/tui/screen_drawing.h"
#include "app/tui/session.h"
#include "app/tui/text_cells.h"
#include "sim/base/shown_text.h"
#include "sim/scenario/scenario_run.h"
#include "tests/support/terminal_text.h"
#include "tests/support/test_tree.h"

namespace {

using testing_support::shadeBurnNamed;

using testing_support::terminalSafe;

TEST(InteractiveUntrustedText, TheViewShowsNoControlByteAndCutsLongTexts)
{
    const struct {
        const char* what;
        std::string text;
        bool inFileName;  // short enough for a file name too
    } cases[] = {
        {"an escape sequence", "A\x1B[2J\x1B]0;owned\x07", true},
        {"a bell", "A\x07" "B", true},
        {"DEL", "A\x7F" "B", true},
        {"a raw C1 control", "A\x9B" "31mB", true},
        {"a C1 control in UTF-8", "A\xC2\x9B" "31mB", true},
        {"bytes that are no UTF-8", "A\xFF\xC0\xAF" "B", true},
        {"60 KB", std::string(60 * 1024, 'x') + "\x1B[2J", false},
    };
    for (const auto& c : cases) {
        const std::string file = c.inFileName ? c.text + ".scn" : "long.scn";
        sim::ScenarioRun run(testing_support::buildTree(), sim::parseScenario(shadeBurnNamed(c.text), file));
        app::tui::Session session(run, {});
        const app::tui::ViewModel view = session.view();
        ASSERT_TRUE(view.focus) << c.what;
        for (const std::string& text : {view.scenario, view.focus->name, view.vessels.at(0)}) {
            EXPECT_TRUE(terminalSafe(text)) << c.what << ": " << text.substr(0, 200);
            EXPECT_LE(text.size(), 4 * sim::kShownTextLength + 3) << c.what;
        }
        for (const auto& [columns, rows] : {std::pair{80, 24}, std::pair{132, 50}}) {
            const app::tui::Screen screen = app::tui::drawScreen(view, columns, rows);
            for (const std::string& line : screen.lines) {
                EXPECT_TRUE(terminalSafe(line)) << c.what << ": " << line;
                EXPECT_EQ(app::tui::widthOf(line), columns) << c.what << ": " << line;
            }
        }
    }
}

}  // namespace
