/*
 * Turns a posted JSON body into one call on the live session, picking the handler by the body's
 * "type". The field readers (field, text, number, integer) throw BadValue with a message naming
 * the field, and applyAction turns that into a 400. Each handler reads and checks all its fields
 * before its single session call, so a bad value leaves the session as it was. A name, label or id
 * that matches nothing gives 404, a state that forbids the action gives 409, and a save answers
 * 403 when refused and 500 when it fails.
 */
#include "app/web/actions.h"

#include <cmath>
#include <map>
#include <functional>

#include <nlohmann/json.hpp>

#include "app/shared/display_text.h"

namespace app::web {

namespace {

using nlohmann::json;

// The camera offset's largest absolute component.
constexpr double kFarthestCamera = 1e12;            // [m] from the focus
constexpr std::size_t kLongestFileName = 4096;      // [bytes]

// A bad value: its message names the field.
struct BadValue {
    std::string message;
};

// `action` is already known to be an object here, because applyAction checks that before any
// handler runs.
const json& field(const json& action, const char* name)
{
    const auto it = action.find(name);
    if (it == action.end())
        throw BadValue{std::string("\"") + name + "\" is missing"};
    return *it;
}

std::string text(const json& action, const char* name)
{
    const json& v = field(action, name);
    if (!v.is_string())
        throw BadValue{std::string("\"") + name + "\" must be a string"};
    return v.get<std::string>();
}

double number(const json& action, const char* name)
{
    const json& v = field(action, name);
    // is_number accepts integers and floats alike; isfinite then rejects infinities and NaN.
    if (!v.is_number() || !std::isfinite(v.get<double>()))
        throw BadValue{std::string("\"") + name + "\" must be a finite number"};
    return v.get<double>();
}

int integer(const json& action, const char* name, int low, int high)
{
    const json& v = field(action, name);
    // The range check is done on the value as a long long before narrowing to int. Example: a key
    // of 256 fails with "must be a whole number from 1 to 255".
    if (!v.is_number_integer() || v.get<long long>() < low || v.get<long long>() > high)
        throw BadValue{std::string("\"") + name + "\" must be a whole number from " + std::to_string(low) + " to " +
                       std::to_string(high)};
    return static_cast<int>(v.get<long long>());
}

ActionResult notFound(const std::string& what)
{
    return {404, what};
}

ActionResult command(live::Session& s, const json& a)
{
    const std::string label = text(a, "label");
    const auto& list = s.host().customCommands().list();
    // Labels are compared in their UTF-8 form. The first match runs by its index, so of two
    // commands with the same label only the first can be reached.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (utf8Text(list[i].label) == label) {
            s.runCommand(i);
            return {};
        }
    }
    return notFound("no custom command has that label");
}

ActionResult click(live::Session& s, const json& a)
{
    const int id = integer(a, "control", -65536, 65535);
    // Checked first so that "no dialog" answers 409 rather than the 404 for an unknown button.
    if (s.host().dialogs().openDialogs().empty())
        return {409, "no dialog is open"};
    return s.click(id) ? ActionResult{} : notFound("the open dialog has no button of that id to click");
}

ActionResult key(live::Session& s, const json& a)
{
    const int code = integer(a, "key", 1, 255);
    // tapVesselKey reports false when there is no focus vessel, and that becomes a 409.
    return s.tapVesselKey(static_cast<DWORD>(code)) ? ActionResult{} : ActionResult{409, "there is no focus vessel"};
}

ActionResult camera(live::Session& s, const json& a)
{
    const json& v = field(a, "offset");
    if (!v.is_array() || v.size() != 3)
        throw BadValue{"\"offset\" must be three numbers [x, y, z] in metres"};
    double xyz[3];
    for (std::size_t i = 0; i < 3; ++i) {
        // Written as a negated <= so that NaN, which fails every comparison, is rejected as well.
        if (!v[i].is_number() || !(std::abs(v[i].get<double>()) <= kFarthestCamera))
            throw BadValue{"\"offset\" must be three finite numbers of at most 1e12 m"};
        xyz[i] = v[i].get<double>();
    }
    s.setCameraOffset({xyz[0], xyz[1], xyz[2]});
    return {};
}

ActionResult cockpit(live::Session& s, const json& a)
{
    const int station = integer(a, "station", 0, 65535);
    // Checked first so that a missing focus and a missing station give different messages.
    if (!s.host().focus())
        return {409, "there is no focus vessel"};
    return s.enterCockpit(station) ? ActionResult{} : ActionResult{409, "the focus vessel has no such cockpit station"};
}

ActionResult acceleration(live::Session& s, const json& a)
{
    const double value = number(a, "value");
    // A value outside the session's bounds is a bad value, so it answers 400 and the acceleration
    // is left unchanged.
    if (value < live::kMinTimeAcceleration || value > live::kMaxTimeAcceleration)
        throw BadValue{"\"value\" must be a time acceleration from 1 to 100000"};
    s.setTimeAcceleration(value);
    return {};
}

ActionResult pause(live::Session& s, const json& a)
{
    const json& v = field(a, "value");
    // Only a JSON boolean is accepted; 1 or "true" is rejected.
    if (!v.is_boolean())
        throw BadValue{"\"value\" must be true or false"};
    s.setPaused(v.get<bool>());
    return {};
}

ActionResult focus(live::Session& s, const json& a)
{
    const std::string name = text(a, "vessel");
    sim::Host& host = s.host();
    for (std::size_t i = 0; i < host.vesselCount(); ++i) {
        // Vessel names are compared in UTF-8. focusOn receives the host's own name, not the
        // client's string.
        if (utf8Text(host.vesselAt(i)->name()) == name) {
            s.focusOn(host.vesselAt(i)->name());
            return {};
        }
    }
    return notFound("no vessel has that name");
}

ActionResult save(live::Session& s, const json& a)
{
    const std::string file = text(a, "file");
    if (file.empty() || file.size() > kLongestFileName || file.find('\0') != std::string::npos)
        throw BadValue{"\"file\" must be a file name of 1 to 4096 bytes without NUL"};
    // A refusal stops the save before anything is written and answers 403. A problem from save
    // itself answers 500. Both messages pass through utf8Lenient.
    if (std::string refusal = s.saveRefusal(file); !refusal.empty())
        return {403, utf8Lenient(refusal)};
    if (std::string problem = s.save(file); !problem.empty())
        return {500, utf8Lenient(problem)};
    return {};
}

using Handler = std::function<ActionResult(live::Session&, const json&)>;

const std::map<std::string, Handler>& handlers()
{
    // Built once, on the first call. Keys are the exact, case-sensitive "type" values.
    static const std::map<std::string, Handler> kHandlers{
        {"command", command}, {"click", click}, {"key", key}, {"camera", camera}, {"cockpit", cockpit},
        {"timeAcceleration", acceleration}, {"pause", pause}, {"focus", focus}, {"save", save}};
    return kHandlers;
}

}  // namespace

ActionResult applyAction(live::Session& session, const std::string& body)
{
    // With exceptions off, invalid JSON yields a discarded value instead of throwing.
    const json action = json::parse(body, nullptr, false);
    if (action.is_discarded())
        return {400, "the body is not valid JSON"};
    if (!action.is_object())
        return {400, "the body must be a JSON object with a \"type\""};
    const auto type = action.find("type");
    if (type == action.end() || !type->is_string())
        return {400, "\"type\" is missing or not a string"};
    const auto it = handlers().find(type->get<std::string>());
    if (it == handlers().end())
        return {400, "unknown action type (command, click, key, camera, cockpit, timeAcceleration, pause, focus, save)"};
    // Only BadValue is caught here. Other exceptions from the session go on to the caller;
    // LiveRunner::act catches them and stops the run.
    try {
        return it->second(session, action);
    } catch (const BadValue& bad) {
        return {400, bad.message};
    }
}

}  // namespace app::web
