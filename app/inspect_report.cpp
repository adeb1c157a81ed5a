/*
 * Describes a vessel, the host, its plug-ins, modules and custom commands as ordered JSON, and
 * renders any such document as indented text. ordered_json keeps keys in insertion order, so the
 * text shows fields in the order they were built here. Texts from modules are converted from
 * Windows-1252 before they enter the JSON. render walks objects and arrays recursively. A flat
 * value goes on its key's line, an array element that is an object of flat values goes on one
 * line, and deeper values are indented two spaces per level. Strings pass through escapedControls.
 */
#include "app/inspect_report.h"

#include <sstream>

#include "app/display_text.h"
#include "sim/base/windows1252.h"

namespace app {

namespace {

using json = nlohmann::ordered_json;

json vec(const VECTOR3& v)
{
    return json::array({v.x, v.y, v.z});
}

json describeDocks(const sim::VesselRecord& v)
{
    json docks = json::array();
    for (const auto& d : v.docks) {
        // "occupied" is true whenever the port has a mate; the "mate" object is added only then.
        json port{{"index", d->index}, {"pos", vec(d->pos)}, {"dir", vec(d->dir)}, {"rot", vec(d->rot)},
                  {"occupied", d->mate != nullptr}};
        if (d->mate)
            port["mate"] = {{"vessel", d->mate->owner->name()}, {"port", d->mate->index}};
        docks.push_back(port);
    }
    return docks;
}

json describeBeacons(const sim::VesselRecord& v)
{
    json beacons = json::array();
    for (const BEACONLIGHTSPEC* b : v.beacons) {
        // pos and col are pointers; a null one becomes JSON null.
        beacons.push_back({{"shape", b->shape},
                           {"pos", b->pos ? vec(*b->pos) : json()},
                           {"col", b->col ? vec(*b->col) : json()},
                           {"size", b->size},
                           {"falloff", b->falloff},
                           {"period", b->period},
                           {"duration", b->duration},
                           {"tofs", b->tofs},
                           {"active", b->active}});
    }
    return beacons;
}

json describeThrusters(const sim::VesselRecord& v, json& groups)
{
    json thrusters = json::array();
    for (const auto& t : v.thrusters) {
        // The tank is found by comparing pointers with each propellant, giving its index, or -1
        // when the thruster's tank is not among them.
        int tank = -1;
        for (std::size_t i = 0; i < v.propellants.size(); ++i) {
            if (v.propellants[i].get() == t->tank)
                tank = static_cast<int>(i);
        }
        thrusters.push_back({{"pos", vec(t->pos)}, {"dir", vec(t->dir)}, {"maxThrust", t->maxThrust},
                             {"propellant", tank}, {"isp", t->isp}, {"ispRef", t->ispRef}, {"pRef", t->pRef},
                             {"level", t->level}});
    }
    // groups is an out-parameter; it is set to an empty array even when the vessel has no groups.
    groups = json::array();
    for (const auto& g : v.thrusterGroups) {
        json members = json::array();
        // Each group lists its thrusters as indices into the "thrusters" array built above; a
        // thruster not found there is left out.
        for (const HostThruster* t : g->thrusters) {
            for (std::size_t i = 0; i < v.thrusters.size(); ++i) {
                if (v.thrusters[i].get() == t)
                    members.push_back(i);
            }
        }
        // The group type is cast to int so the JSON holds a plain number.
        groups.push_back({{"type", static_cast<int>(g->type)}, {"thrusters", members}, {"level", g->level}});
    }
    return thrusters;
}

}  // namespace

json describeVessel(const sim::VesselRecord& v)
{
    json props = json::array();
    for (std::size_t i = 0; i < v.propellants.size(); ++i) {
        const auto& p = v.propellants[i];
        // "default" marks the vessel's default propellant, whose mass "fuelMass" below repeats; it
        // is 0.0 without one.
        props.push_back({{"index", i}, {"maxMass", p->maxMass}, {"mass", p->mass}, {"efficiency", p->efficiency},
                         {"default", p.get() == v.defaultPropellant}});
    }
    json meshes = json::array();
    for (std::size_t i = 0; i < v.meshes.size(); ++i) {
        meshes.push_back({{"index", i}, {"name", v.meshes[i].name}, {"offset", vec(v.meshes[i].offset)},
                          {"visibilityMode", v.meshes[i].visibility}});
    }
    // Filled by describeThrusters through its out-parameter.
    json groups;
    json thrusters = describeThrusters(v, groups);
    const sim::CameraSettings& c = v.camera;
    return {{"name", v.name()},
            {"className", v.className()},
            {"module", v.module ? v.module->file().filename().string() : ""},
            {"emptyMass", v.emptyMass},
            {"fuelMass", v.defaultPropellant ? v.defaultPropellant->mass : 0.0},
            {"mass", v.mass()},
            {"propellants", props},
            {"pmi", vec(v.pmi)},
            {"size", v.size},
            {"clipRadius", v.clipRadius},
            {"visibilityLimit", v.visibilityLimit},
            {"spotLimit", v.spotLimit},
            {"meshes", meshes},
            {"docks", describeDocks(v)},
            {"beacons", describeBeacons(v)},
            {"thrusters", thrusters},
            {"thrusterGroups", groups},
            {"camera",
             {{"offset", vec(c.offset)},
              {"direction", vec(c.direction)},
              {"tilt", c.tilt},
              {"rotationRange", {{"left", c.left}, {"right", c.right}, {"up", c.up}, {"down", c.down}}}}}};
}

json describePlugins(sim::Host& host)
{
    json names = json::array();
    for (const auto& m : host.plugins().loaded())
        names.push_back(m->name);
    return names;
}

json describeModules(const sim::Host& host)
{
    json modules = json::array();
    for (const sim::Host::ModuleNote& m : host.modulesSeen())
        modules.push_back({{"file", std::filesystem::path(m.file).filename().string()}, {"version", m.version}});
    return modules;
}

json describeCommands(sim::Host& host)
{
    // Labels are the modules' single-byte Windows-1252 texts; JSON wants UTF-8.
    json commands = json::array();
    for (const sim::CustomCommand& c : host.customCommands().list()) {
        commands.push_back({{"id", c.id}, {"label", sim::utf8FromWindows1252(c.label)},
                            {"description", sim::utf8FromWindows1252(c.description)}});
    }
    return commands;
}

json describeHost(sim::Host& host)
{
    // The debug string is a module's Windows-1252 text, so it is converted like the command
    // labels.
    return {{"simTime", host.simTime()}, {"cameraPos", vec(host.cameraPos)}, {"debugString", sim::utf8FromWindows1252(host.debugString())}};
}

namespace {

std::string scalar(const json& j)
{
    // Floats are printed with 12 significant digits, so 0.1 shows as "0.1" rather than the longer
    // form dump would give; integers and bools fall through to dump.
    if (j.is_number_float()) {
        std::ostringstream s;
        s.precision(12);
        s << j.get<double>();
        return s.str();
    }
    if (j.is_string())
        return escapedControls(j.get<std::string>());  // nothing a terminal would act on
    // An empty array shows as "none", and an array of primitives as "(1, 0, 0)".
    if (j.is_array() && j.empty())
        return "none";
    if (j.is_array() && std::all_of(j.begin(), j.end(), [](const json& e) { return e.is_primitive(); })) {
        std::string out = "(";
        for (std::size_t i = 0; i < j.size(); ++i)
            out += (i ? ", " : "") + scalar(j[i]);
        return out + ")";
    }
    // Anything else, such as an integer, a bool, null ("null") or a nested value, is shown as
    // compact JSON.
    return j.dump();
}

bool isFlat(const json& j)
{
    // An empty array counts as flat, so render prints it as "key: none" through scalar.
    return j.is_primitive() || (j.is_array() && std::all_of(j.begin(), j.end(), [](const json& e) {
                                    return e.is_primitive();
                                }));
}

bool isFlatObject(const json& j)
{
    // An empty object also passes, because all_of is true on an empty range.
    return j.is_object() && std::all_of(j.begin(), j.end(), [](const json& e) { return isFlat(e); });
}

// An object of flat values on one line: "key value, key value".
std::string inlineObject(const json& j)
{
    std::string out;
    for (const auto& [key, value] : j.items())
        out += (out.empty() ? "" : ", ") + key + " " + scalar(value);
    return out;
}

void render(std::ostringstream& out, const json& j, int indent)
{
    // Two spaces per level of nesting.
    const std::string pad(static_cast<std::size_t>(indent) * 2, ' ');
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            if (isFlat(value)) {
                out << pad << key << ": " << scalar(value) << "\n";
            } else {
                // A non-flat value that is empty, such as an empty object, prints "key: none".
                // Otherwise its key stands alone and its contents follow one level deeper.
                out << pad << key << (value.empty() ? ": none" : ":") << "\n";
                render(out, value, indent + 1);
            }
        }
    } else if (j.is_array()) {
        for (std::size_t i = 0; i < j.size(); ++i) {
            // Array elements are numbered: a flat one as "[0] (1, 0, 0)", an object of flat values
            // inline as "[0] index 0, maxMass 100", and anything else as "[0]" with its contents
            // nested below.
            if (isFlat(j[i])) {
                out << pad << "[" << i << "] " << scalar(j[i]) << "\n";
            } else if (isFlatObject(j[i])) {
                out << pad << "[" << i << "] " << inlineObject(j[i]) << "\n";
            } else {
                out << pad << "[" << i << "]\n";
                render(out, j[i], indent + 1);
            }
        }
    }
}

}  // namespace

// Rendering starts at indent 0; a root that is neither an object nor an array gives an empty text.
std::string renderText(const json& report)
{
    std::ostringstream out;
    render(out, report, 0);
    return out.str();
}

}  // namespace app
