/*
 * Builds the interactive view's screen on a Canvas from a ViewModel. drawScreen lays out fixed
 * rows for an 80 x 24 minimum: the header on row 0, and on rows 1 to 13 the focus state at the
 * left and the side panel (menu, open dialog or placeholder) at the right. Below them come the
 * vessels and commands lines, then the events down to the third row from the bottom, then the foot
 * on the last two rows. A smaller terminal gets tooSmall instead, which keeps the quit prompt
 * usable.
 */
#include "app/tui/screen_drawing.h"

#include <algorithm>

#include "app/tui/dialog_drawing.h"
#include "app/tui/state_panel.h"
#include "app/tui/text_cells.h"

namespace app::tui {

namespace {

// The layout of an 80 x 24 screen; a larger one gives the extra rows to the events.
constexpr int kPanelTop = 1;
constexpr int kPanelRows = 13;
constexpr int kStateColumns = 36;
// The state takes columns 0 to 35, column 36 is a gap, and the side panel fills columns 37 to 79.
constexpr int kSidePanelLeft = 37;
constexpr int kSidePanelColumns = 43;
// Rows 14 and 15 follow the panel, and the events title is on row 16; on 24 rows that leaves rows
// 17 to 21 for five events.
constexpr int kVesselsRow = kPanelTop + kPanelRows;
constexpr int kCommandsRow = kVesselsRow + 1;
constexpr int kEventsRow = kCommandsRow + 1;  // its title line

constexpr const char* kKeys = "F4 commands  Enter/Esc dialog  +/- time  Space pause  Tab focus  q quit";
constexpr const char* kOverwriteQuestion = "This file exists. Overwrite it? y: yes, save and quit; n: no, back to the name";
constexpr const char* kQuitQuestion = "Quit: Enter saves to this file and quits, with no name just quits; Esc: back";

std::string header(const ViewModel& v, int columns)
{
    // The quit prompt outranks pause; "(behind)" is added only while the simulation is actually
    // running.
    std::string state = v.quitPrompt ? "stopped" : v.paused ? "PAUSED" : "running";
    if (v.behind && !v.paused && !v.quitPrompt)
        state += " (behind)";
    const std::string right = formatted("t = %.1f s   x%d   %s ", v.simTime, v.timeAcceleration, state.c_str());
    const std::string left = " " + v.scenario;
    // The right part is always whole, and the scenario name is cut to whatever room is left: a
    // 30-cell right part on 80 columns leaves 50 cells.
    const int room = columns - widthOf(right);
    return fitted(left, std::max(0, room)) + right;
}

void drawMenu(Canvas& c, const ViewModel& v)
{
    c.frame(kPanelTop, kSidePanelLeft, kPanelRows, kSidePanelColumns, "Custom commands");
    // The panel's width minus its frame and a margin on each side.
    const int inner = kSidePanelColumns - 4;
    if (v.commands.empty())
        c.put(kPanelTop + 2, kSidePanelLeft + 2, fitted("No commands registered.", inner));
    // At most kPanelRows - 5 = 8 commands fit between the title and the help line.
    const int shown = std::min<int>(static_cast<int>(v.commands.size()), kPanelRows - 5);
    // Scrolls so that the selected command is the last one shown: with 20 commands and 12
    // selected, the first is 5 and 5 to 12 are shown; with 3 selected, the first clamps to 0.
    const int first = std::clamp(v.menu->selected - shown + 1, 0, std::max(0, static_cast<int>(v.commands.size()) - shown));
    for (int i = 0; i < shown; ++i) {
        const int index = first + i;
        const bool selected = index == v.menu->selected;
        const int row = kPanelTop + 2 + i;
        c.put(row, kSidePanelLeft + 2, fitted((selected ? "> " : "  ") + v.commands[static_cast<std::size_t>(index)], inner));
        if (selected)
            c.highlight(row, kSidePanelLeft + 2, inner);
    }
    c.put(kPanelTop + kPanelRows - 2, kSidePanelLeft + 2, fitted("Up/Down, Enter: run it, Esc: close", inner));
}

void drawSidePanel(Canvas& c, const ViewModel& v)
{
    if (v.menu) {
        drawMenu(c, v);
    } else if (v.dialog) {
        // Clipped to the panel, should a dialog be larger.
        Canvas panel(kSidePanelColumns, kPanelRows);
        panel.paste(0, 0, drawDialog(*v.dialog));
        c.paste(kPanelTop, kSidePanelLeft, panel);
    } else {
        c.frame(kPanelTop, kSidePanelLeft, kPanelRows, kSidePanelColumns, "Dialogs");
        c.put(kPanelTop + 2, kSidePanelLeft + 2, "No dialog open.");
        c.put(kPanelTop + 3, kSidePanelLeft + 2, "F4 lists the custom commands.");
    }
}

void drawEvents(Canvas& c, const ViewModel& v, int columns, int lastRow)
{
    // The title is padded with dashes, then cut to the screen width.
    c.put(kEventsRow, 0, fitted("-- Events " + std::string(static_cast<std::size_t>(columns), '-'), columns));
    const int room = lastRow - kEventsRow;
    // As many events as there are rows between the title and `lastRow`.
    const int shown = std::min<int>(room, static_cast<int>(v.events.size()));
    for (int i = 0; i < shown; ++i) {
        // Shows the latest events with the oldest of them on top: with 30 events and 5 shown,
        // entries 25 to 29 are shown.
        const EventLine& e = v.events[v.events.size() - static_cast<std::size_t>(shown - i)];
        c.put(kEventsRow + 1 + i, 0, fitted(formatted("%10.1f s  ", e.time) + e.text, columns));
    }
}

void drawFoot(Canvas& c, const ViewModel& v, int columns, int rows)
{
    if (v.quitPrompt) {
        const QuitPrompt& q = *v.quitPrompt;
        // Shows the overwrite question, otherwise the save problem, otherwise the plain quit
        // question; only the first two are highlighted.
        const std::string question = q.askingOverwrite ? kOverwriteQuestion : q.problem;
        c.put(rows - 2, 0, fitted(question.empty() ? kQuitQuestion : question, columns));
        if (!question.empty())
            c.highlight(rows - 2, 0, std::min(widthOf(question), columns));
        // The end of a long name stays in view, with the cursor after it.
        const std::string label = "Save to: ";
        const std::vector<std::string> cells = cellsOf(q.file);
        // Room left after the label and the cursor: on 80 columns, the last 69 cells of the name
        // are kept.
        const int room = columns - widthOf(label) - 2;
        std::string tail;
        // Starts so that only the last `room` cells are shown, or at 0 when the whole name fits.
        for (std::size_t i = cells.size() > static_cast<std::size_t>(room) ? cells.size() - static_cast<std::size_t>(room) : 0;
             i < cells.size(); ++i)
            tail += cells[i];
        c.put(rows - 1, 0, fitted(label + tail + "_", columns));
        return;
    }
    c.put(rows - 2, 0, fitted("Debug: " + v.debugLine, columns));
    c.put(rows - 1, 0, fitted(kKeys, columns));
}

// A terminal too small for the view: what to do about it, and how to quit; the keys
// work as ever (q opens the question, which is shown here too).
Screen tooSmall(const ViewModel& v, int columns, int rows)
{
    Canvas c(columns, rows);
    std::string text = formatted("The view needs %d x %d cells; this terminal has %d x %d.", kMinColumns, kMinRows,
                                 columns, rows);
    if (!v.quitPrompt) {
        text += " q quits.";
    } else {
        const QuitPrompt& q = *v.quitPrompt;
        text += " " + std::string(q.askingOverwrite ? kOverwriteQuestion : kQuitQuestion) + ".";
        if (!q.problem.empty())
            text += " " + q.problem;
    }
    const std::vector<std::string> lines = wrapped(text, columns);
    // The name being typed stays in view on the last row, below as much of the text as fits.
    const int room = v.quitPrompt ? rows - 1 : rows;
    for (int i = 0; i < std::min<int>(room, static_cast<int>(lines.size())); ++i)
        c.put(i, 0, lines[static_cast<std::size_t>(i)]);
    if (v.quitPrompt)
        c.put(std::min<int>(rows - 1, static_cast<int>(lines.size())), 0, "Save to: " + v.quitPrompt->file + "_");
    return c.screen();
}

}  // namespace

Screen drawScreen(const ViewModel& v, int columns, int rows)
{
    // Either dimension below the minimum is enough to switch to tooSmall.
    if (columns < kMinColumns || rows < kMinRows)
        return tooSmall(v, columns, rows);
    Canvas c(columns, rows);
    c.put(0, 0, header(v, columns));
    c.highlight(0, 0, columns);

    const std::vector<std::string> state = focusLines(v);
    // State lines are cut to the panel's rows and to the state columns.
    for (int i = 0; i < std::min<int>(kPanelRows, static_cast<int>(state.size())); ++i)
        c.put(kPanelTop + i, 0, fitted(state[static_cast<std::size_t>(i)], kStateColumns));
    drawSidePanel(c, v);
    c.put(kVesselsRow, 0, fitted(vesselsLine(v), columns));
    c.put(kCommandsRow, 0, fitted(commandsLine(v), columns));

    drawEvents(c, v, columns, rows - 3);
    drawFoot(c, v, columns, rows);
    return c.screen();
}

}  // namespace app::tui
