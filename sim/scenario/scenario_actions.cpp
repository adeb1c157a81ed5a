// The user's timed actions.

#include "sim/scenario/scenario_actions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <limits>

#include "host/keys.h"
#include "sim/base/errors.h"
#include "sim/core/host.h"
#include "sim/base/text_parse.h"

namespace sim {

namespace {

// Control, station and group numbers are ints: a larger number is an error, not another id.
constexpr long kMaxId = std::numeric_limits<int>::max();

// A whole number that fits an int.
bool isId(std::string_view word)
{
    const auto n = parseInt(word);
    return n && *n >= std::numeric_limits<int>::min() && *n <= kMaxId;
}

struct ActionForm {
    std::size_t minArgs, maxArgs;
};

// By ActionKind.
constexpr std::array<ActionForm, 11> kForms{{
    {1, 1}, {1, 1}, {0, 0}, {0, 0}, {1, 2}, {3, 3}, {1, 1}, {4, 4}, {1, 1}, {2, 2}, {0, 0},
}};

std::optional<THGROUP_TYPE> groupType(std::string_view name)
{
    if (name == "main")
        return THGROUP_MAIN;
    if (name == "retro")
        return THGROUP_RETRO;
    if (name == "hover")
        return THGROUP_HOVER;
    if (const auto n = parseInt(name); n && *n >= 0 && *n <= kMaxId)
        return static_cast<THGROUP_TYPE>(*n);
    return std::nullopt;
}

std::optional<Cockpit::Move> vcMove(std::string_view word)
{
    if (word == "left")
        return Cockpit::Move::Left;
    if (word == "right")
        return Cockpit::Move::Right;
    if (word == "up")
        return Cockpit::Move::Up;
    if (word == "down")
        return Cockpit::Move::Down;
    return std::nullopt;
}

// The camera action's three numbers.
std::optional<std::vector<double>> cameraNumbers(const ActionArgs& args)
{
    return parseNumbers(std::string(args[1]) + " " + std::string(args[2]) + " " + std::string(args[3]), 3);
}

std::string checkArguments(const ScenarioAction& a)
{
    const auto& args = a.args;
    if (a.kind == ActionKind::Click && !isId(args[0]))
        return "click needs a control id, found " + excerpt(args[0]);
    if (a.kind == ActionKind::Key && (!keyCode(args[0]) || (args.size() == 2 && args[1] != "up")))
        return "key needs L, ENTER, ESC or a code 0xNN, and optionally 'up'";
    if (a.kind == ActionKind::Thrust) {
        const auto level = parseDouble(args[2]);
        if (!groupType(args[1]) || !level || *level < 0.0 || *level > 1.0)
            return "thrust needs a vessel, a group (main, retro, hover or a number) and a level 0..1";
    }
    if (a.kind == ActionKind::Vc && !isId(args[0]) && !vcMove(args[0]) && args[0] != "leave")
        return "vc needs a station id, left, right, up, down or leave";
    if (a.kind == ActionKind::Camera && ((args[0] != "follow" && args[0] != "place") || !cameraNumbers(args)))
        return "camera needs 'follow' or 'place' and three numbers";
    if (a.kind == ActionKind::Visual && args[1] != "create" && args[1] != "destroy")
        return "visual needs a vessel and 'create' or 'destroy'";
    return "";
}

HWND topDialog(Host& host)
{
    const auto open = host.dialogs().openDialogs();
    return open.empty() ? nullptr : open.back();
}

VesselRecord& namedVessel(Host& host, std::string_view name, const std::filesystem::path& file, int line)
{
    VesselRecord* v = host.findVessel(std::string(name));
    if (!v)
        throw InputError(file, line, "no vessel " + excerpt(name));
    return *v;
}

void runVc(Host& host, const ScenarioAction& a, const std::filesystem::path& file)
{
    if (a.args[0] == "leave") {
        host.cockpit().leave();
    } else if (const auto move = vcMove(a.args[0])) {
        host.cockpit().move(*move);
    } else {
        if (!host.focus())
            throw InputError(file, a.line, "no focus vessel for the virtual cockpit");
        host.cockpit().enter(*host.focus(), static_cast<int>(*parseInt(a.args[0])));
    }
}

// A dialog action that finds no dialog, or nothing in it to work, does nothing, as for a
// user; the report's warnings say so.
void runDialogAction(Host& host, const ScenarioAction& a, const std::filesystem::path& file)
{
    HWND dialog = topDialog(host);
    bool done = false;
    if (!dialog)
        host.warn(InputError(file, a.line, std::string(actionName(a.kind)) + ": no dialog is open").what());
    else if (a.kind == ActionKind::Click)
        done = host.dialogs().click(dialog, static_cast<int>(*parseInt(a.args[0])));
    else if (a.kind == ActionKind::Enter)
        done = host.dialogs().pressEnter(dialog);
    else
        done = host.dialogs().pressEscape(dialog);
    if (dialog && !done)
        host.warn(InputError(file, a.line,
                             a.kind == ActionKind::Click
                                 ? "click: the open dialog has no button " + excerpt(a.args[0]) + " to click"
                                 : std::string(actionName(a.kind)) + ": the open dialog has no button for it")
                      .what());
}

bool hasGroup(const VesselRecord& v, THGROUP_TYPE type)
{
    return std::any_of(v.thrusterGroups.begin(), v.thrusterGroups.end(), [&](const auto& g) { return g->type == type; });
}

constexpr double kLateSlack = 1e-9;  // [s]: an action this much after its time ran on time

}  // namespace

std::optional<DWORD> keyCode(std::string_view name)
{
    if (name == "L")
        return OAPI_KEY_L;
    if (name == "ENTER" || name == "RETURN")
        return OAPI_KEY_RETURN;
    if (name == "ESC" || name == "ESCAPE")
        return OAPI_KEY_ESCAPE;
    if (name.size() > 2 && name.size() <= 4 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X')) {
        DWORD code = 0;
        for (std::size_t i = 2; i < name.size(); ++i) {
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (digit < 0)
                return std::nullopt;
            code = code * 16 + static_cast<DWORD>(digit);
        }
        return code;
    }
    return std::nullopt;
}

std::string parseAction(ScenarioAction& a, std::span<const std::string> words)
{
    const auto kind = actionKind(words[0]);
    if (!kind)
        return "unknown action " + excerpt(words[0]);
    const ActionForm& form = kForms[static_cast<std::size_t>(*kind)];
    if (words.size() - 1 < form.minArgs || words.size() - 1 > form.maxArgs)
        return "wrong number of arguments for " + excerpt(words[0]);
    a.kind = *kind;
    a.args = ActionArgs(words.begin() + 1, words.end());
    return checkArguments(a);
}

std::string checkActionTarget(Host& host, const ScenarioAction& a)
{
    if (a.kind == ActionKind::Command) {
        const auto& list = host.customCommands().list();
        const bool known = std::any_of(list.begin(), list.end(), [&](const auto& c) { return c.label == a.args[0]; });
        return known ? "" : "no custom command " + excerpt(a.args[0]);
    }
    const bool namesVessel = a.kind == ActionKind::Thrust || a.kind == ActionKind::Focus || a.kind == ActionKind::Visual;
    if (namesVessel && !host.findVessel(std::string(a.args[0])))
        return "no vessel " + excerpt(a.args[0]);
    if (a.kind == ActionKind::Thrust && !hasGroup(*host.findVessel(std::string(a.args[0])), *groupType(a.args[1])))
        return excerpt(a.args[0]) + " has no thruster group " + excerpt(a.args[1]);
    return "";
}

void runAction(Host& host, const ScenarioAction& a, const std::filesystem::path& file)
{
    std::string line = actionName(a.kind);
    for (std::size_t i = 0; i < a.args.size(); ++i)
        line.append(" ").append(a.args[i]);
    if (host.simTime() > a.time + kLateSlack) {
        char due[48];
        std::snprintf(due, sizeof due, " (due at %.10g s)", a.time);
        line += due;
    }
    host.events().add({host.simTime(), ActionEvent{line, a.time}});

    if (a.kind == ActionKind::Command) {
        if (!host.customCommands().pick(a.args[0]))
            throw InputError(file, a.line, "no custom command " + excerpt(a.args[0]));
    } else if (a.kind == ActionKind::Click || a.kind == ActionKind::Enter || a.kind == ActionKind::Esc) {
        runDialogAction(host, a, file);
    } else if (a.kind == ActionKind::Key) {
        if (host.focus())
            host.pressKey(*host.focus(), *keyCode(a.args[0]), a.args.size() == 1);
    } else if (a.kind == ActionKind::Thrust) {
        if (!hasGroup(namedVessel(host, a.args[0], file, a.line), *groupType(a.args[1])))
            host.warn(InputError(file, a.line, "thrust: " + excerpt(a.args[0]) + " has no thruster group " +
                                                   excerpt(a.args[1]))
                          .what());
        setThrusterGroupLevel(namedVessel(host, a.args[0], file, a.line), *groupType(a.args[1]),
                              *parseDouble(a.args[2]));
    } else if (a.kind == ActionKind::Vc) {
        runVc(host, a, file);
    } else if (a.kind == ActionKind::Camera) {
        const auto v = *cameraNumbers(a.args);
        if (a.args[0] == "follow")
            host.followFocus({v[0], v[1], v[2]});
        else
            host.camera().place({v[0], v[1], v[2]});
    } else if (a.kind == ActionKind::Focus) {
        host.setFocus(namedVessel(host, a.args[0], file, a.line));
    } else if (a.kind == ActionKind::Visual) {
        VesselRecord& v = namedVessel(host, a.args[0], file, a.line);
        if (a.args[1] == "create")
            host.visuals().create(v);
        else
            host.visuals().destroy(v);
    }
}

}  // namespace sim
