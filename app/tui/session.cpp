#include "app/tui/session.h"

#include <algorithm>
#include <stdexcept>
#include <variant>

#include "app/display_text.h"
#include "app/output_check.h"
#include "app/output_file.h"
#include "app/tui/snapshot.h"
#include "sim/base/shown_text.h"

namespace app::tui {

namespace {

constexpr double kStepSlack = 1e-9;  // of a step: what rounding may leave of a whole one

// Writes the whole text, or leaves any earlier file as it was and says why.
std::string writeFile(const std::filesystem::path& file, const std::string& text)
{
    try {
        writeFileAtomically(file, text);
        return "";
    } catch (const std::runtime_error& e) {
        return sim::shownText(e.what(), sim::kShownMessageLength);  // it names the file as typed
    }
}

// Why the state may not be saved to `file` (it is the scenario, read-only, ...: see
// checkOutputs); empty when it may.
std::string refusal(const std::filesystem::path& file, const RunInputs& inputs)
{
    try {
        checkOutputs({{"", file}}, inputs);
        return "";
    } catch (const std::runtime_error& e) {
        return e.what();
    }
}

}  // namespace

sim::Scenario startingActionsOnly(sim::Scenario scenario)
{
    std::erase_if(scenario.actions, [](const sim::ScenarioAction& a) { return a.time > 0.0 || std::holds_alternative<sim::EndAction>(a.action); });
    return scenario;
}

Session::Session(sim::ScenarioRun& run, SessionOptions options)
    : run_(run), options_(std::move(options)), paused_(options_.paused)
{
    run_.checkStep(options_.step);  // the range `run` has too, and the scenario's spins
    run_.runDueActions();
}

void Session::advance(double wallSeconds, const std::function<bool()>& outOfTime)
{
    if (paused_ || prompt_) {
        owed_ = 0.0;
        return;
    }
    owed_ += std::clamp(wallSeconds, 0.0, kLongestCatchUp) * timeAcceleration();
    while (owed_ >= options_.step * (1.0 - kStepSlack)) {
        if (outOfTime && outOfTime()) {
            behind_ = true;
            owed_ = 0.0;
            return;
        }
        stepOnce();
        owed_ -= options_.step;
    }
    behind_ = false;
}

// The host is stepped directly rather than through ScenarioRun::run: the session has no
// scripted actions to run between steps, and every step is exactly one fixed step long.
void Session::stepOnce()
{
    run_.host().step(options_.step);
}

ViewModel Session::view()
{
    ViewModel v;
    v.scenario = sim::shownText(utf8Path(run_.scenario().file.filename()), sim::kShownTextLength);
    snapshotHost(run_.host(), v);
    v.timeAcceleration = timeAcceleration();
    v.paused = paused_;
    v.behind = behind_;
    v.menu = menu_;
    v.quitPrompt = prompt_;
    return v;
}

void Session::quit()
{
    const std::string& name = prompt_->file;
    if (name.empty()) {
        finished_ = true;
        return;
    }
    const std::filesystem::path file(name);
    if (std::string problem = refusal(file, {run_.scenario().file, run_.host().root()}); !problem.empty()) {
        prompt_->askingOverwrite = false;
        prompt_->problem = std::move(problem);
        return;
    }
    std::error_code ec;
    if (!prompt_->askingOverwrite && std::filesystem::exists(file, ec)) {
        prompt_->askingOverwrite = true;  // the next key answers
        prompt_->problem.clear();
        return;
    }
    prompt_->askingOverwrite = false;
    if (std::string problem = writeFile(file, sim::formatScenario(run_.saved())); !problem.empty()) {
        prompt_->problem = std::move(problem);
        return;
    }
    const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    savedTo_ = ec ? file : absolute;
    finished_ = true;
}

}  // namespace app::tui
