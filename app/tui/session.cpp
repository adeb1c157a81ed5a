/*
 * Keeps the terminal session's state around a live::Session. advance steps it unless the quit
 * prompt is open, and view joins the host snapshot with this session's menu, prompt and
 * acceleration. quit acts on the prompt's answer when a key in session_keys.cpp calls it.
 */
#include "app/tui/session.h"

#include "app/shared/display_text.h"
#include "app/live/snapshot.h"
#include "sim/base/shown_text.h"

namespace app::tui {

Session::Session(sim::ScenarioRun& run, SessionOptions options)
    : run_(run), options_(std::move(options)), live_(run, {options_.step, options_.paused, false})
{
}

void Session::advance(double wallSeconds, const std::function<bool()>& outOfTime)
{
    if (prompt_) {
        // While the prompt is open, the simulation is held still instead of being stepped.
        live_.holdStill();
        return;
    }
    live_.advance(wallSeconds, outOfTime);
}

ViewModel Session::view()
{
    ViewModel v;
    v.scenario = sim::shownText(utf8Path(run_.scenario().file.filename()), sim::kShownTextLength);
    snapshotHost(run_.host(), v);
    v.timeAcceleration = timeAcceleration();
    v.paused = live_.paused();
    v.behind = live_.behind();
    v.menu = menu_;
    v.quitPrompt = prompt_;
    return v;
}

void Session::quit()
{
    // Checks happen in this order: an empty name quits without saving; a refusal from the live
    // session shows its problem; an existing file asks first; a failed save shows its problem;
    // only a save that works finishes.
    const std::string& name = prompt_->file;
    if (name.empty()) {
        finished_ = true;
        return;
    }
    const std::filesystem::path file(name);
    if (std::string problem = live_.saveRefusal(file); !problem.empty()) {
        prompt_->askingOverwrite = false;
        prompt_->problem = std::move(problem);
        return;
    }
    std::error_code ec;
    // On the second call, after the user answered y, askingOverwrite is set and this check is
    // skipped. An error while checking counts as the file not existing.
    if (!prompt_->askingOverwrite && std::filesystem::exists(file, ec)) {
        prompt_->askingOverwrite = true;  // the next key answers
        prompt_->problem.clear();
        return;
    }
    prompt_->askingOverwrite = false;
    if (std::string problem = live_.save(file); !problem.empty()) {
        prompt_->problem = std::move(problem);
        return;
    }
    const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    // If the absolute path cannot be made, the name as typed is reported instead.
    savedTo_ = ec ? file : absolute;
    finished_ = true;
}

}  // namespace app::tui
