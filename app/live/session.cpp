#include "app/live/session.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <variant>

#include "app/outputs/output_check.h"
#include "app/outputs/output_file.h"
#include "sim/base/shown_text.h"

namespace app::live {

namespace {

constexpr double kStepSlack = 1e-9;  // of a step: what rounding may leave of a whole one

bool isEnd(const sim::ScenarioAction& a)
{
    return std::holds_alternative<sim::EndAction>(a.action);
}

HWND topDialog(sim::Host& host)
{
    const std::vector<HWND> open = host.dialogs().openDialogs();
    return open.empty() ? nullptr : open.back();
}

}  // namespace

sim::Scenario startingActionsOnly(sim::Scenario scenario)
{
    std::erase_if(scenario.actions, [](const sim::ScenarioAction& a) { return a.time > 0.0 || isEnd(a); });
    return scenario;
}

sim::Scenario withoutEnd(sim::Scenario scenario)
{
    std::erase_if(scenario.actions, isEnd);
    return scenario;
}

Session::Session(sim::ScenarioRun& run, SessionOptions options)
    : run_(run), options_(options), paused_(options.paused)
{
    run_.checkStep(options_.step);  // the range `run` has too, and the scenario's spins
    run_.runDueActions();
}

void Session::advance(double wallSeconds, const std::function<bool()>& outOfTime)
{
    if (paused_) {
        owed_ = 0.0;
        return;
    }
    owed_ += std::clamp(wallSeconds, 0.0, kLongestCatchUp) * acceleration_;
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

// The host is stepped directly rather than through ScenarioRun::run: every step is exactly
// one fixed step long and there is no end. Scripted actions, when kept, run at the first
// step boundary at or after their time, as ScenarioRun::run has them.
void Session::stepOnce()
{
    run_.host().step(options_.step);
    if (options_.scriptedActions) {
        run_.runDueActions();
        run_.host().checkVessels();  // the actions' doing
    }
    seatCamera();
}

void Session::setTimeAcceleration(double value)
{
    if (!(value >= kMinTimeAcceleration && value <= kMaxTimeAcceleration))
        throw std::invalid_argument("the time acceleration must be 1 to 100000");
    acceleration_ = value;
}

void Session::switchFocus()
{
    sim::Host& host = run_.host();
    const std::size_t n = host.vesselCount();
    if (n == 0)
        return;
    std::size_t next = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (host.vesselAt(i) == host.focus())
            next = (i + 1) % n;
    }
    host.setFocus(*host.vesselAt(next));
}

bool Session::focusOn(const std::string& name)
{
    sim::Host& host = run_.host();
    for (std::size_t i = 0; i < host.vesselCount(); ++i) {
        if (host.vesselAt(i)->name() == name) {
            host.setFocus(*host.vesselAt(i));
            return true;
        }
    }
    return false;
}

bool Session::runCommand(std::size_t index)
{
    sim::Host& host = run_.host();
    if (index >= host.customCommands().list().size())
        return false;
    // Run by id rather than picked by label, so that of two commands with one label the
    // chosen one runs.
    const sim::CustomCommand& command = host.customCommands().list()[index];
    host.events().add({host.simTime(), sim::CommandEvent{command.label}});
    host.customCommands().run(command.id);
    host.watchDebugLine();
    return true;
}

bool Session::runCommand(const std::string& label)
{
    const auto& list = run_.host().customCommands().list();
    const auto it = std::find_if(list.begin(), list.end(), [&](const sim::CustomCommand& c) { return c.label == label; });
    return it != list.end() && runCommand(static_cast<std::size_t>(it - list.begin()));
}

bool Session::click(int controlId)
{
    HWND d = topDialog(run_.host());
    const bool done = d && run_.host().dialogs().click(d, controlId);
    run_.host().watchDebugLine();
    return done;
}

bool Session::pressEnterOnDialog()
{
    HWND d = topDialog(run_.host());
    if (d)
        run_.host().dialogs().pressEnter(d);
    return d != nullptr;
}

bool Session::pressEscapeOnDialog()
{
    HWND d = topDialog(run_.host());
    if (d)
        run_.host().dialogs().pressEscape(d);
    return d != nullptr;
}

bool Session::tapVesselKey(DWORD scanCode)
{
    sim::Host& host = run_.host();
    if (!host.focus())
        return false;
    host.pressKey(*host.focus(), scanCode, true);
    host.pressKey(*host.focus(), scanCode, false);
    host.watchDebugLine();
    return true;
}

void Session::setCameraOffset(const VECTOR3& offsetGlobal)
{
    if (seated_)
        run_.host().cockpit().leave();
    seated_ = false;
    run_.host().followFocus(offsetGlobal);
}

bool Session::enterCockpit(int station)
{
    sim::Host& host = run_.host();
    if (!host.focus() || !host.cockpit().enter(*host.focus(), station))
        return false;
    seated_ = true;
    seatCamera();
    return true;
}

bool Session::inCockpit()
{
    seated_ = seated_ && host().focus() && host().cockpit().vessel() == host().focus();
    return seated_;
}

// The station's position is the module's camera offset in the vessel frame; the camera
// follows the focus at it turned into the global frame.
void Session::seatCamera()
{
    if (!inCockpit())
        return;
    const sim::VesselRecord& v = *host().focus();
    host().followFocus(v.state().rotBodyToGlobal * v.camera.offset);
}

std::string Session::saveRefusal(const std::filesystem::path& file)
{
    try {
        checkOutputs({{"", file}}, {run_.scenario().file, run_.host().root()});
        return "";
    } catch (const std::runtime_error& e) {
        return e.what();
    }
}

std::string Session::save(const std::filesystem::path& file)
{
    if (std::string problem = saveRefusal(file); !problem.empty())
        return problem;
    try {
        writeFileAtomically(file, sim::formatScenario(run_.saved()));
        return "";
    } catch (const std::runtime_error& e) {
        return sim::shownText(e.what(), sim::kShownMessageLength);  // it names the file as typed
    }
}

}  // namespace app::live
