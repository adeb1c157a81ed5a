// The user's timed actions.

#include "sim/scenario/scenario_actions.h"

#include <algorithm>
#include <cstdio>
#include <variant>

#include "sim/base/errors.h"
#include "sim/base/text_parse.h"
#include "sim/core/host.h"
#include "sim/scenario/action_words.h"

namespace sim {

namespace {

HWND topDialog(Host& host)
{
    // The last of the open dialogs is the one acted on; nullptr is returned when none is open.
    const auto open = host.dialogs().openDialogs();
    return open.empty() ? nullptr : open.back();
}

VesselRecord& namedVessel(Host& host, const ActionText& name, const std::filesystem::path& file, int line)
{
    // Unlike checkActionTarget, which only reports, a missing vessel here throws, naming the
    // action's file and line.
    VesselRecord* v = host.findVessel(name.str());
    if (!v)
        throw InputError(file, line, "no vessel " + excerpt(name.view()));
    return *v;
}

void runVc(Host& host, const VcAction& vc, int line, const std::filesystem::path& file)
{
    // Only Enter needs the focus vessel. Moving and leaving are passed to the cockpit whatever the
    // focus.
    switch (vc.step) {
    case VcAction::Step::Leave:
        host.cockpit().leave();
        return;
    case VcAction::Step::Left:
        host.cockpit().move(Cockpit::Move::Left);
        return;
    case VcAction::Step::Right:
        host.cockpit().move(Cockpit::Move::Right);
        return;
    case VcAction::Step::Up:
        host.cockpit().move(Cockpit::Move::Up);
        return;
    case VcAction::Step::Down:
        host.cockpit().move(Cockpit::Move::Down);
        return;
    case VcAction::Step::Enter:
        if (!host.focus())
            throw InputError(file, line, "no focus vessel for the virtual cockpit");
        host.cockpit().enter(*host.focus(), vc.stationId);
        return;
    }
}

// A dialog action that finds no dialog, or nothing in it to work, does nothing, as for a
// user; the report's warnings say so.
void runDialogAction(Host& host, const ScenarioAction& a, const std::filesystem::path& file)
{
    const char* name = actionName(a.action);
    HWND dialog = topDialog(host);
    bool done = false;
    // `click` is non-null only for a click action. Below, anything that is neither a click nor
    // Enter is pressed as Esc, since only click, enter and esc are sent here.
    const auto* click = std::get_if<ClickAction>(&a.action);
    if (!dialog)
        host.warn(InputError(file, a.line, std::string(name) + ": no dialog is open").what());
    else if (click)
        done = host.dialogs().click(dialog, click->controlId);
    else if (std::holds_alternative<EnterAction>(a.action))
        done = host.dialogs().pressEnter(dialog);
    else
        done = host.dialogs().pressEscape(dialog);
    // When no dialog is open, the first warning has already been given, so this one covers only an
    // open dialog that did nothing. A click quotes its id as the scenario wrote it.
    if (dialog && !done)
        host.warn(InputError(file, a.line,
                             click ? "click: the open dialog has no button " + excerpt(actionWords(a)[0]) + " to click"
                                   : std::string(name) + ": the open dialog has no button for it")
                      .what());
}

bool hasGroup(const VesselRecord& v, THGROUP_TYPE type)
{
    // The entries of thrusterGroups are reached through a pointer, and a group is matched by its
    // type alone.
    return std::any_of(v.thrusterGroups.begin(), v.thrusterGroups.end(), [&](const auto& g) { return g->type == type; });
}

// The group named as the action wrote it.
std::string noGroup(const ScenarioAction& a, const ThrustAction& t)
{
    // The group word is quoted as the scenario wrote it, so "04" appears rather than the plain
    // "4".
    return excerpt(t.vessel.view()) + " has no thruster group " + excerpt(actionWords(a)[1]);
}

void runThrust(Host& host, const ScenarioAction& a, const ThrustAction& t, const std::filesystem::path& file)
{
    // A missing vessel throws, but a missing group only warns, and the level is still set.
    VesselRecord& v = namedVessel(host, t.vessel, file, a.line);
    if (!hasGroup(v, t.group))
        host.warn(InputError(file, a.line, "thrust: " + noGroup(a, t)).what());
    setThrusterGroupLevel(v, t.group, t.level);
}

// Absorbs rounding in the simulation clock: for an action due at 10 s, running at 10 + 1e-10 s
// counts as on time, while 10.02 s is late.
constexpr double kLateSlack = 1e-9;  // [s]: an action this much after its time ran on time

}  // namespace

std::string checkActionTarget(Host& host, const ScenarioAction& a)
{
    // An empty string means the target exists. Nothing is thrown here, and action kinds without a
    // named target always pass.
    const auto vesselProblem = [&](const ActionText& name) {
        return host.findVessel(name.str()) ? std::string() : "no vessel " + excerpt(name.view());
    };
    return std::visit(
        ActionCases{
            [&](const CommandAction& c) {
                const auto& list = host.customCommands().list();
                const bool known =
                    std::any_of(list.begin(), list.end(), [&](const auto& k) { return k.label == c.label.view(); });
                return known ? std::string() : "no custom command " + excerpt(c.label.view());
            },
            [&](const ThrustAction& t) {
                // The vessel is checked first, so the lookup on the next line cannot give null.
                if (std::string problem = vesselProblem(t.vessel); !problem.empty())
                    return problem;
                return hasGroup(*host.findVessel(t.vessel.str()), t.group) ? std::string() : noGroup(a, t);
            },
            [&](const FocusAction& f) { return vesselProblem(f.vessel); },
            [&](const VisualAction& v) { return vesselProblem(v.vessel); },
            [](const auto&) { return std::string(); },
        },
        a.action);
}

void runAction(Host& host, const ScenarioAction& a, const std::filesystem::path& file)
{
    std::string line = actionLine(a);
    // A late action's timeline line gets its due time. For example, an action due at 10 s that
    // runs at 10.02 s gets " (due at 10 s)".
    if (host.simTime() > a.time + kLateSlack) {
        char due[48];
        std::snprintf(due, sizeof due, " (due at %.10g s)", a.time);
        line += due;
    }
    // The event is recorded before the action runs, so an action that then throws still appears on
    // the timeline.
    host.events().add({host.simTime(), ActionEvent{line, a.time}});

    // A missing command, vessel or focus vessel for the cockpit throws InputError. Dialog actions
    // and a missing thruster group only warn.
    std::visit(ActionCases{
                   [&](const CommandAction& c) {
                       if (!host.customCommands().pick(c.label.view()))
                           throw InputError(file, a.line, "no custom command " + excerpt(c.label.view()));
                   },
                   [&](const ClickAction&) { runDialogAction(host, a, file); },
                   [&](const EnterAction&) { runDialogAction(host, a, file); },
                   [&](const EscAction&) { runDialogAction(host, a, file); },
                   [&](const KeyAction& k) {
                       // Without a focus vessel, a key action does nothing and gives no warning.
                       if (host.focus())
                           host.pressKey(*host.focus(), k.code, k.down);
                   },
                   [&](const ThrustAction& t) { runThrust(host, a, t, file); },
                   [&](const VcAction& vc) { runVc(host, vc, a.line, file); },
                   [&](const CameraFollowAction& c) { host.followFocus(c.offsetGlobal); },
                   [&](const CameraPlaceAction& c) { host.camera().place(c.posGlobal); },
                   [&](const FocusAction& f) { host.setFocus(namedVessel(host, f.vessel, file, a.line)); },
                   [&](const VisualAction& v) {
                       VesselRecord& vessel = namedVessel(host, v.vessel, file, a.line);
                       if (v.create)
                           host.visuals().create(vessel);
                       else
                           host.visuals().destroy(vessel);
                   },
                   [](const EndAction&) {},  // the run ends at its time: ScenarioRun::endTime
               },
               a.action);
}

}  // namespace sim
