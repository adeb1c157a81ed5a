/*
 * Runs a scenario live in the terminal. runInteractive resolves the scenario file, checks a given
 * save name, builds the ScenarioRun with only its starting actions, and hands a Session to
 * runView. runView loops over frames: it advances the session by the wall time since the last
 * frame within a stepping budget, draws the screen, then feeds in keys until the frame's wait
 * ends. Afterwards, the message and exit code tell whether the user saved, quit without saving, or
 * a stop signal ended the view.
 */
#include "app/tui/interactive_command.h"

#include <chrono>

#include "app/cli/commands.h"
#include "app/shared/display_text.h"
#include "app/outputs/output_check.h"
#include "app/cli/scenario_lookup.h"
#include "app/tui/screen_drawing.h"
#include "app/tui/session.h"
#include "app/tui/state_panel.h"
#include "app/tui/terminal.h"
#include "sim/base/shown_text.h"
#include "sim/scenario/scenario_run.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFrameMs = 50;                                  // at most 20 frames a second
// Stepping gets 40 ms of each 50 ms frame, which leaves time to draw and read keys.
constexpr auto kStepBudget = std::chrono::milliseconds(40);  // stepping time allowed a frame

std::filesystem::path scenarioFile(const std::filesystem::path& root, const std::string& given)
{
    // An empty name picks the default scenario.
    return given.empty() ? defaultScenario(root) : findScenario(root, given);
}

void runView(tui::Session& session)
{
    // Constructed only here, after every input check has run, so a bad input throws before the
    // terminal is taken over.
    tui::Terminal terminal;
    auto last = Clock::now();
    while (!session.finished() && tui::Terminal::stopSignal() == 0) {
        const auto now = Clock::now();
        // Measured between frame starts, so time spent drawing and waiting for keys also counts as
        // time to simulate.
        const double wallSeconds = std::chrono::duration<double>(now - last).count();
        last = now;
        // The deadline is captured once per frame, 40 ms after the frame began.
        session.advance(wallSeconds, [deadline = now + kStepBudget] { return Clock::now() > deadline; });
        terminal.show(tui::drawScreen(session.view(), terminal.columns(), terminal.rows()));
        // Wait up to a frame for a key, then take every key that is waiting.
        for (auto key = terminal.readKey(kFrameMs); key && !session.finished(); key = terminal.readKey(0))
            session.press(*key);
    }
}

}  // namespace

int runInteractive(const std::filesystem::path& root, const InteractiveOptions& options, std::ostream& out)
{
    const std::filesystem::path file = scenarioFile(root, options.scenario);
    if (!options.save.empty())  // the name offered: checked before the first step, as run's
        checkOutputs({{"--save", options.save}}, {file, root});
    sim::ScenarioRun run(root, tui::startingActionsOnly(sim::readScenario(file)));

    tui::SessionOptions sessionOptions;
    sessionOptions.step = options.step;
    // Default name: the scenario's stem plus "-saved.scn", so orbit.scn is offered as
    // orbit-saved.scn.
    sessionOptions.saveFile = options.save.empty() ? file.stem().string() + "-saved.scn" : options.save;
    sessionOptions.paused = options.paused;
    tui::Session session(run, sessionOptions);
    runView(session);

    const double t = run.host().simTime();
    // A signal that ends the view before the user quit leaves the state unsaved; the exit code is
    // 128 plus the signal number, e.g. 143 for 15.
    if (const int signal = tui::Terminal::stopSignal(); signal != 0 && !session.finished()) {
        out << tui::formatted("veskar-sim: stopped by signal %d at t = %.1f s, the state not saved\n", signal, t);
        return 128 + signal;
    }
    if (session.savedTo().empty())
        out << tui::formatted("veskar-sim: quit at t = %.1f s without saving\n", t);
    else
        out << tui::formatted("veskar-sim: saved the state at t = %.1f s to ", t) << sim::shownText(utf8Path(session.savedTo()), sim::kShownMessageLength) << "\n";
    return 0;
}

}  // namespace app
