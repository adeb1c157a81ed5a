// An action's words into its typed value, and back.

#include "sim/scenario/action_words.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "host/keys.h"
#include "sim/base/text_parse.h"

namespace sim {

namespace {

using Words = std::span<const std::string>;  // an action's arguments

// Control and station numbers are ints: a larger number is an error, not another id.
std::optional<int> intId(std::string_view word)
{
    // Whatever parseInt yields is range-checked before it is narrowed. So "3000000000" is refused
    // rather than wrapped into another id.
    const auto n = parseInt(word);
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*n);
}

// A thruster group by name, or a user group by its number (an int, 0 or more).
std::optional<THGROUP_TYPE> groupType(std::string_view name)
{
    // The three names are tried first. Any other word must be a non-negative int, which is cast to
    // THGROUP_TYPE as it stands; for example, "7" gives group value 7.
    if (name == "main")
        return THGROUP_MAIN;
    if (name == "retro")
        return THGROUP_RETRO;
    if (name == "hover")
        return THGROUP_HOVER;
    if (const auto n = parseInt(name); n && *n >= 0 && *n <= std::numeric_limits<int>::max())
        return static_cast<THGROUP_TYPE>(*n);
    return std::nullopt;
}

// A thruster group as a scenario names it: main, retro, hover or its number.
std::string groupWord(THGROUP_TYPE group)
{
    // This is the inverse of groupType. Every value other than the three named ones is written as
    // its number, which groupType reads back as the same group.
    switch (group) {
    case THGROUP_MAIN:
        return "main";
    case THGROUP_RETRO:
        return "retro";
    case THGROUP_HOVER:
        return "hover";
    default:
        return std::to_string(static_cast<int>(group));
    }
}

// A code without a name is written as "0x" and at least two upper-case hex digits, for example
// 0x1E. keyCode reads that form back, and lower case as well; "0x1e" then differs as text and is
// kept as written.
std::string keyName(DWORD code)
{
    if (code == OAPI_KEY_L)
        return "L";
    if (code == OAPI_KEY_RETURN)
        return "ENTER";
    if (code == OAPI_KEY_ESCAPE)
        return "ESC";
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(code));
    return hex;
}

// These are the vc words other than a station number, used in both directions. Enter has no word
// here because it is written as its station id.
constexpr struct {
    VcAction::Step step;
    const char* word;
} kVcSteps[] = {{VcAction::Step::Left, "left"},
                {VcAction::Step::Right, "right"},
                {VcAction::Step::Up, "up"},
                {VcAction::Step::Down, "down"},
                {VcAction::Step::Leave, "leave"}};

// Each kind's arguments into its action; the problem, or "".
std::string parseCommand(Words args, TypedAction& out)
{
    // The parsers rely on parseAction having checked the word count against kForms, so every index
    // they read exists. Each one assigns `out` only once its words are valid, so on a problem
    // `out` is left as it was.
    out = CommandAction{ActionText(args[0])};
    return "";
}

std::string parseClick(Words args, TypedAction& out)
{
    const auto id = intId(args[0]);
    if (!id)
        return "click needs a control id, found " + excerpt(args[0]);
    out = ClickAction{*id};
    return "";
}

std::string parseKey(Words args, TypedAction& out)
{
    const auto code = keyCode(args[0]);
    // The second word, when given, may only be "up". Without it the action is a press, so down is
    // true.
    if (!code || (args.size() == 2 && args[1] != "up"))
        return "key needs L, ENTER, ESC or a code 0xNN, and optionally 'up'";
    out = KeyAction{*code, args.size() == 1};
    return "";
}

std::string parseThrust(Words args, TypedAction& out)
{
    const auto group = groupType(args[1]);
    const auto level = parseDouble(args[2]);
    // The level must lie in 0..1 inclusive, so "1.5" is refused. The vessel is not looked up here;
    // that happens in checkActionTarget and at the run.
    if (!group || !level || *level < 0.0 || *level > 1.0)
        return "thrust needs a vessel, a group (main, retro, hover or a number) and a level 0..1";
    out = ThrustAction{ActionText(args[0]), *level, *group};
    return "";
}

std::string parseVc(Words args, TypedAction& out)
{
    // A number is tried first, so "0" enters at station 0. Only a word that is not a number is
    // matched against the step words.
    if (const auto id = intId(args[0])) {
        out = VcAction{VcAction::Step::Enter, *id};
        return "";
    }
    for (const auto& s : kVcSteps) {
        if (args[0] == s.word) {
            out = VcAction{s.step, 0};
            return "";
        }
    }
    return "vc needs a station id, left, right, up, down or leave";
}

std::string parseCamera(Words args, TypedAction& out)
{
    // The three numbers as one text, split again: as the scenario's other vectors are read.
    const auto v = parseNumbers(args[1] + " " + args[2] + " " + args[3], 3);
    // The numbers are checked before the mode, and either failure gives the same message.
    if (!v || (args[0] != "follow" && args[0] != "place"))
        return "camera needs 'follow' or 'place' and three numbers";
    const VECTOR3 xyz{(*v)[0], (*v)[1], (*v)[2]};
    if (args[0] == "follow")
        out = CameraFollowAction{xyz};
    else
        out = CameraPlaceAction{xyz};
    return "";
}

std::string parseFocus(Words args, TypedAction& out)
{
    out = FocusAction{ActionText(args[0])};
    return "";
}

std::string parseVisual(Words args, TypedAction& out)
{
    // Only these two exact words are accepted, and create is true only for "create".
    if (args[1] != "create" && args[1] != "destroy")
        return "visual needs a vessel and 'create' or 'destroy'";
    out = VisualAction{ActionText(args[0]), args[1] == "create"};
    return "";
}

// Serves the kinds without arguments: kForms allows them none, so only the kind's default value is
// stored.
template <typename Kind>
std::string parsePlain(Words, TypedAction& out)
{
    out = Kind{};
    return "";
}

// minArgs and maxArgs count the words after the action's own word, both inclusive.
struct Form {
    std::string_view word;
    std::size_t minArgs, maxArgs;
    std::string (*parse)(Words args, TypedAction& out);
};

// parseAction searches this table in order. A single "camera" entry covers both camera kinds, with
// the mode as its first argument.
constexpr Form kForms[] = {
    {"command", 1, 1, parseCommand},
    {"click", 1, 1, parseClick},
    {"enter", 0, 0, parsePlain<EnterAction>},
    {"esc", 0, 0, parsePlain<EscAction>},
    {"key", 1, 2, parseKey},
    {"thrust", 3, 3, parseThrust},
    {"vc", 1, 1, parseVc},
    {"camera", 4, 4, parseCamera},
    {"focus", 1, 1, parseFocus},
    {"visual", 2, 2, parseVisual},
    {"end", 0, 0, parsePlain<EndAction>},
};

// The camera's mode and its three numbers [m].
std::vector<std::string> cameraWords(const char* mode, const VECTOR3& v)
{
    // Each number is given in its shortest exact form, so an offset of 0, 0, -50 comes back as "0"
    // "0" "-50".
    return {mode, shortestNumber(v.x), shortestNumber(v.y), shortestNumber(v.z)};
}

}  // namespace

std::optional<DWORD> keyCode(std::string_view name)
{
    if (name == "L")
        return OAPI_KEY_L;
    if (name == "ENTER" || name == "RETURN")
        return OAPI_KEY_RETURN;
    if (name == "ESC" || name == "ESCAPE")
        return OAPI_KEY_ESCAPE;
    // A code is "0x" or "0X" followed by one or two hex digits in either case. For example, "0x1c"
    // gives 1*16 + 12 = 28, while "0x" alone and "0x123" are refused by the length test.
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

// `words` must hold at least the action's word. After a good parse, the arguments are compared
// with the plain words the typed value gives back. Only when they differ (e.g. "thrust ship main
// 0.50" against the plain "0.5") are all the arguments kept in asWritten.
std::string parseAction(ScenarioAction& action, std::span<const std::string> words)
{
    for (const Form& form : kForms) {
        if (words[0] != form.word)
            continue;
        const auto args = words.subspan(1);
        if (args.size() < form.minArgs || args.size() > form.maxArgs)
            return "wrong number of arguments for " + excerpt(words[0]);
        if (std::string problem = form.parse(args, action.action); !problem.empty())
            return problem;
        const std::vector<std::string> plain = actionArguments(action.action);
        if (!std::equal(args.begin(), args.end(), plain.begin(), plain.end()))
            action.asWritten = ActionWords({args.begin(), args.end()});
        return "";
    }
    return "unknown action " + excerpt(words[0]);
}

std::vector<std::string> actionArguments(const TypedAction& action)
{
    return std::visit(
        ActionCases{
            [](const CommandAction& a) { return std::vector<std::string>{a.label.str()}; },
            [](const ClickAction& a) { return std::vector<std::string>{std::to_string(a.controlId)}; },
            [](const KeyAction& a) {
                // A press gives the key name alone, and a release adds "up", matching what
                // parseKey accepts.
                return a.down ? std::vector<std::string>{keyName(a.code)}
                              : std::vector<std::string>{keyName(a.code), "up"};
            },
            [](const ThrustAction& a) {
                return std::vector<std::string>{a.vessel.str(), groupWord(a.group), shortestNumber(a.level)};
            },
            [](const VcAction& a) {
                // Enter is absent from kVcSteps, so only Enter falls through to its station
                // number.
                for (const auto& s : kVcSteps) {
                    if (a.step == s.step)
                        return std::vector<std::string>{s.word};
                }
                return std::vector<std::string>{std::to_string(a.stationId)};
            },
            [](const CameraFollowAction& a) { return cameraWords("follow", a.offsetGlobal); },
            [](const CameraPlaceAction& a) { return cameraWords("place", a.posGlobal); },
            [](const FocusAction& a) { return std::vector<std::string>{a.vessel.str()}; },
            [](const VisualAction& a) {
                return std::vector<std::string>{a.vessel.str(), a.create ? "create" : "destroy"};
            },
            [](const auto&) { return std::vector<std::string>{}; },  // enter, esc, end
        },
        action);
}

std::vector<std::string> actionWords(const ScenarioAction& action)
{
    // The as-written words are used whenever present. Otherwise the plain words are used, which
    // parseAction found equal to what was written.
    return action.asWritten.empty() ? actionArguments(action.action) : action.asWritten.list();
}

std::string actionLine(const ScenarioAction& action)
{
    // For example, "key 0x1e up" is kept as written and comes back as that line, while "key L"
    // comes back from the plain words as "key L".
    std::string line = actionName(action.action);
    for (const std::string& word : actionWords(action))
        line.append(" ").append(word);
    return line;
}

std::string shortestNumber(double v)
{
    // Without this check, a NaN (never equal to itself) would run the loop out and come back as
    // "nan".
    if (!std::isfinite(v))
        throw std::invalid_argument("a scenario cannot hold a number that is not finite");
    char buf[32];
    // The precision rises from 6 until the text reads back as the same double. Since 17
    // significant digits always suffice, the loop ends with a match; 0.1 stops at 6 as "0.1", and
    // 1e20 stops at 6 as "1e+20".
    for (int precision = 6; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, v);
        if (std::strtod(buf, nullptr) == v)
            break;
    }
    return buf;
}

}  // namespace sim
