/*
 * Describes a vessel record and parts of the host as ordered JSON, and renders such a report as
 * labelled text for a terminal. describeVessel gathers what the vessel declared. describeLights,
 * describePlugins, describeModules and describeCommands build sections that renderText prints when
 * the report holds their keys, and it reads the lights only when the vessel has beacons.
 * describeLights changes the run: it can give the vessel a visual and presses its L key twice, so
 * a caller wanting the state as loaded describes the vessel first.
 */
#include "app/reports/inspect_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/shared/display_text.h"
#include "host/keys.h"
#include "sim/base/shown_text.h"
#include "sim/base/windows1252.h"

namespace app {

namespace {

using json = nlohmann::ordered_json;

json vec(const VECTOR3& v)
{
    // Three numbers in x, y, z order; vecText reads them back by index.
    return json::array({v.x, v.y, v.z});
}

}  // namespace

std::string beaconShapeName(DWORD shape)
{
    // host/records.h names the shapes in BEACONLIGHTSPEC's comment; it has no constants.
    switch (shape) {
    // Only shapes 0, 1 and 2 have names; any other number is "unknown", and the report keeps the
    // number beside the name.
    case 0: return "compact";
    case 1: return "diffuse";
    case 2: return "star";
    default: return "unknown";
    }
}

std::string thrusterGroupTypeName(int type)
{
    switch (type) {
    case THGROUP_MAIN: return "main";
    case THGROUP_RETRO: return "retro";
    case THGROUP_HOVER: return "hover";
    case THGROUP_USER: return "user";
    // Groups the host names elsewhere get this word, with their number kept in "type".
    default: return "unnamed";  // a number of the host's own, or of the user's
    }
}

std::string meshVisibilityName(WORD mode)
{
    if (mode == MESHVIS_NEVER)
        return "never";
    // Each named set of bits is taken only when all of its bits are present, and is then cleared
    // from rest so that a later name cannot claim the same bits; whatever no name covers is
    // appended as a decimal number, so a mode holding the external bits and one unnamed bit N
    // reads "external+N".
    std::string name;
    WORD rest = mode;
    const auto take = [&](WORD bits, const char* word) {
        if ((rest & bits) == bits) {
            name += (name.empty() ? "" : "+") + std::string(word);
            rest = static_cast<WORD>(rest & ~bits);
        }
    };
    // Always is taken first, so when its bits include those of a later name, that name is not
    // listed again beside it.
    take(MESHVIS_ALWAYS, "always");
    take(MESHVIS_EXTERNAL, "external");
    take(MESHVIS_COCKPIT, "cockpit");
    take(MESHVIS_VC, "vc");
    if (rest != 0)
        name += (name.empty() ? "" : "+") + std::to_string(rest);
    return name;
}

namespace {

json describeDocks(const sim::VesselRecord& v)
{
    json docks = json::array();
    for (const auto& d : v.docks) {
        // "occupied" is true exactly when the port has a mate, and only then is "mate" added,
        // which renderText tests to print "docked to" rather than "free".
        json port{{"index", d->index}, {"pos", vec(d->pos)}, {"dir", vec(d->dir)}, {"rot", vec(d->rot)},
                  {"occupied", d->mate != nullptr}};
        if (d->mate)
            port["mate"] = {{"vessel", utf8Text(d->mate->owner->name())}, {"port", d->mate->index}};
        docks.push_back(port);
    }
    return docks;
}

json describeBeacons(const sim::VesselRecord& v)
{
    json beacons = json::array();
    for (const BEACONLIGHTSPEC* b : v.beacons) {
        beacons.push_back({{"shape", b->shape},
                           {"shapeName", beaconShapeName(b->shape)},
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
        // The tank is found by comparing pointers with the vessel's propellant list; -1, shown as
        // "none", when the thruster draws from no listed tank, and the last match when a tank
        // appears twice.
        int tank = -1;
        for (std::size_t i = 0; i < v.propellants.size(); ++i) {
            if (v.propellants[i].get() == t->tank)
                tank = static_cast<int>(i);
        }
        thrusters.push_back({{"pos", vec(t->pos)}, {"dir", vec(t->dir)}, {"maxThrust", t->maxThrust},
                             {"propellant", tank}, {"isp", t->isp}, {"ispRef", t->ispRef}, {"pRef", t->pRef},
                             {"level", t->level}});
    }
    // Groups go out through the parameter, so one pass yields both lists; each member is the
    // thruster's index in "thrusters", and a group thruster missing from that list is left out.
    groups = json::array();
    for (const auto& g : v.thrusterGroups) {
        json members = json::array();
        for (const HostThruster* t : g->thrusters) {
            for (std::size_t i = 0; i < v.thrusters.size(); ++i) {
                if (v.thrusters[i].get() == t)
                    members.push_back(i);
            }
        }
        groups.push_back({{"type", static_cast<int>(g->type)},
                          {"typeName", thrusterGroupTypeName(g->type)},
                          {"thrusters", members},
                          {"level", g->level}});
    }
    return thrusters;
}

int shining(const sim::VesselRecord& v)
{
    // Counts the beacons whose active flag is set now; describeLights calls it again after each
    // change it makes.
    return static_cast<int>(std::count_if(v.beacons.begin(), v.beacons.end(), [](const BEACONLIGHTSPEC* b) { return b->active; }));
}

}  // namespace

json describeVessel(const sim::VesselRecord& v)
{
    json props = json::array();
    for (std::size_t i = 0; i < v.propellants.size(); ++i) {
        const auto& p = v.propellants[i];
        // "default" marks the tank whose pointer is the vessel's default propellant; at most one
        // can match.
        props.push_back({{"index", i}, {"maxMass", p->maxMass}, {"mass", p->mass()}, {"efficiency", p->efficiency},
                         {"default", p.get() == v.defaultPropellant}});
    }
    json meshes = json::array();
    for (std::size_t i = 0; i < v.meshes.size(); ++i) {
        meshes.push_back({{"index", i},
                          {"name", utf8Text(v.meshes[i].name)},
                          {"offset", vec(v.meshes[i].offset)},
                          {"visibilityMode", v.meshes[i].visibility},
                          {"visibilityModeName", meshVisibilityName(v.meshes[i].visibility)}});
    }
    json groups;
    // describeThrusters fills groups as it builds the thruster list, so both are ready before the
    // object below is made.
    json thrusters = describeThrusters(v, groups);
    const sim::CameraSettings& c = v.camera;
    return {{"name", utf8Text(v.name())},
            {"className", utf8Text(v.className())},
            {"module", v.module ? utf8Path(v.module->file().filename()) : ""},
            {"emptyMass", v.emptyMass()},
            {"fuelMass", v.defaultPropellant ? v.defaultPropellant->mass() : 0.0},
            {"mass", v.mass()},
            {"propellants", props},
            {"pmi", vec(v.pmi())},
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

json describeLights(sim::Host& host, sim::VesselRecord& v)
{
    // "visual" is recorded before a visual may be created below, so the report shows whether one
    // existed on arrival.
    json lights{{"beacons", v.beacons.size()},
                {"shiningNow", shining(v)},
                {"visual", host.visuals().visualOf(v) != nullptr},
                {"visualRange", sim::Visuals::visualRange(v)}};
    // No beacons means nothing to switch: the vessel is left untouched, and renderLights, which
    // prints "Lights: none", never reads the missing keys.
    if (v.beacons.empty())
        return lights;
    // Beacons may be counted differently once a visual exists, so one is made to measure that.
    if (!host.visuals().visualOf(v))
        host.visuals().create(v);
    lights["shiningWithVisual"] = shining(v);
    json presses = json::array();
    // Each press sends the key down then up; the count after each goes into a two-entry list that
    // renderLights reads as presses[0] and presses[1].
    for (int i = 0; i < 2; ++i) {
        host.pressKey(v, OAPI_KEY_L, true);
        host.pressKey(v, OAPI_KEY_L, false);
        presses.push_back(shining(v));
    }
    lights["shiningAfterLPresses"] = presses;
    return lights;
}

json describePlugins(sim::Host& host)
{
    json names = json::array();
    for (const auto& m : host.plugins().loaded())
        names.push_back(utf8Lenient(m->name));  // as the plug-in list names its file
    return names;
}

json describeModules(const sim::Host& host)
{
    json modules = json::array();
    // Only the file name is kept, not its folder.
    for (const sim::Host::ModuleNote& m : host.modulesSeen())
        modules.push_back({{"file", utf8Path(std::filesystem::path(m.file).filename())}, {"version", m.version}});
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
    // The debug string is single-byte Windows-1252 like the command labels and is converted for
    // JSON.
    return {{"simTime", host.simTime()}, {"cameraPos", vec(host.camera().posGlobal())}, {"debugString", sim::utf8FromWindows1252(host.debugString())}};
}

namespace {

// Divides radians to give degrees in degrees().
constexpr double kDegree = M_PI / 180.0;  // [rad]

// A figure as it was given, without trailing zeros: 12 significant digits.
std::string num(double v)
{
    std::ostringstream s;
    // Twelve significant digits in the default format: 0.1 + 0.2 prints "0.3" instead of
    // 0.30000000000000004, and an exponent of twelve or more switches to scientific form, so 1e20
    // prints "1e+20".
    s.precision(12);
    s << v;
    return s.str();
}

std::string num(const json& j)
{
    // A null value, such as a missing beacon position component, prints as "none".
    return j.is_null() ? std::string("none") : num(j.get<double>());
}

std::string vecText(const json& j)
{
    if (j.is_null())
        return "none";
    // Expects a three-element array as vec() writes it.
    return "(" + num(j[0]) + ", " + num(j[1]) + ", " + num(j[2]) + ")";
}

std::string text(const json& j)
{
    // The value must be a JSON string; get throws otherwise.
    return sim::shownText(j.get<std::string>(), sim::kShownTextLength);  // nothing a terminal would act on
}

std::string degrees(const json& radians)
{
    char buf[32];
    // Four significant digits: a tilt of 0.5 rad prints as 28.65°.
    std::snprintf(buf, sizeof buf, "%.4g\u00B0", radians.get<double>() / kDegree);
    return buf;
}

// A colour by name where it has one: white, red, green, blue.
std::string colourText(const json& col)
{
    if (col.is_null())
        return "no colour";
    const double r = col[0], g = col[1], b = col[2];
    // Components are compared exactly, so only pure 0 and 1 get a name; (1, 0.5, 0) prints as
    // "colour (r, g, b) (1, 0.5, 0)", and white prints as "white (1, 1, 1)".
    const char* name = r == 1 && g == 1 && b == 1   ? "white "
                       : r == 1 && g == 0 && b == 0 ? "red "
                       : r == 0 && g == 1 && b == 0 ? "green "
                       : r == 0 && g == 0 && b == 1 ? "blue "
                                                    : "";
    return *name ? std::string(name) + vecText(col) : "colour (r, g, b) " + vecText(col);
}

std::string visibilityWords(const std::string& name)
{
    // Only single names are put into words; a combined name such as "external+cockpit", or one
    // ending in a number, is returned as it is.
    if (name == "always")
        return "always: in the external view and the cockpit";
    if (name == "never")
        return "never";
    if (name == "external")
        return "in the external view";
    if (name == "cockpit")
        return "in the cockpit";
    if (name == "vc")
        return "in the virtual cockpit";
    return name;
}

std::string row(const char* label, const std::string& value)
{
    char buf[32];
    // Pads the label to 20 columns so the values line up; the buffer keeps at most 31 characters
    // of a label.
    std::snprintf(buf, sizeof buf, "%-20s", label);
    return buf + value + "\n";
}

void renderLights(std::ostringstream& out, const json& report)
{
    const json& beacons = report["beacons"];
    // With no beacons the lights section is skipped even when the report has one.
    if (beacons.empty()) {
        out << "\nLights: none\n";
        return;
    }
    out << "\nLights: " << beacons.size() << " beacons (positions in the vessel frame)\n";
    if (report.contains("lights")) {
        const json& l = report["lights"];
        const int n = static_cast<int>(beacons.size());
        // k equal to n reads "all n", zero reads "none", anything else "k of n": with 3 beacons
        // and 2 shining, "2 of 3".
        const auto count = [n](int k) { return k == n ? std::string("all ") + std::to_string(n) : k == 0 ? std::string("none") : std::to_string(k) + " of " + std::to_string(n); };
        // The visual range is held in metres and shown in kilometres.
        out << "  shining now: " << count(l["shiningNow"]) << (l["visual"].get<bool>() ? "" : ", as the vessel has no visual yet")
            << ".\n  The host gives it a visual when the camera comes within " << num(l["visualRange"].get<double>() / 1000.0)
            << " km;\n  with it " << count(l["shiningWithVisual"]) << " shine.";
        const json& presses = l["shiningAfterLPresses"];
        out << " The L key then switches them: after one press " << count(presses[0]) << " shine, after a second "
            << count(presses[1]) << ".\n";
    }
    for (std::size_t i = 0; i < beacons.size(); ++i) {
        const json& b = beacons[i];
        out << "  [" << i << "] " << text(b["shapeName"]) << " (shape " << b["shape"].get<int>() << ") at "
            << vecText(b["pos"]) << " m, " << colourText(b["col"]) << ", radius " << num(b["size"]) << " m, falloff "
            << num(b["falloff"]);
        // A period above zero means the beacon blinks; zero or less is shown as steady.
        if (b["period"].get<double>() > 0.0)
            out << ", blinks every " << num(b["period"]) << " s, lit " << num(b["duration"]) << " s from "
                << num(b["tofs"]) << " s";
        else
            out << ", steady";
        out << (b["active"].get<bool>() ? ", on now" : ", off now") << "\n";
    }
}

void renderThrusters(std::ostringstream& out, const json& report)
{
    const json& thrusters = report["thrusters"];
    out << "\nThrusters" << (thrusters.empty() ? ": none\n" : " (vessel frame)\n");
    for (std::size_t i = 0; i < thrusters.size(); ++i) {
        const json& t = thrusters[i];
        // A propellant index below zero, as describeThrusters writes when no tank matched, prints
        // as "none".
        out << "  [" << i << "] at " << vecText(t["pos"]) << " m, pushing along " << vecText(t["dir"]) << ", "
            << num(t["maxThrust"]) << " N at most, from tank "
            << (t["propellant"].get<int>() < 0 ? std::string("none") : std::to_string(t["propellant"].get<int>()))
            << ", exhaust speed " << num(t["isp"]) << " m/s in vacuum (" << num(t["ispRef"]) << " m/s at "
            << num(t["pRef"]) << " Pa), throttle " << num(t["level"]) << "\n";
    }
    const json& groups = report["thrusterGroups"];
    out << "Thruster groups" << (groups.empty() ? ": none\n" : "\n");
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const json& g = groups[i];
        std::string members;
        for (const json& m : g["thrusters"])
            members += (members.empty() ? "" : ", ") + std::to_string(m.get<int>());
        out << "  [" << i << "] " << text(g["typeName"]) << " (type " << g["type"].get<int>() << "): thrusters "
            << (members.empty() ? "none" : members) << ", throttle " << num(g["level"]) << "\n";
    }
}

std::string buildDate(int version)
{
    // Zero or negative means the module gave no version.
    if (version <= 0)
        return "none given";
    char buf[48];
    // The version is split into pairs of decimal digits read as year, month and day after 20:
    // 123456 prints "123456 (built 2012-34-56)".
    std::snprintf(buf, sizeof buf, "%d (built 20%02d-%02d-%02d)", version, version / 10000, version / 100 % 100,
                  version % 100);
    return buf;
}

}  // namespace

// Reads the keys describeVessel writes without checking for them; warnings, plug-ins, custom
// commands and modules are printed only when present, and the lights only when there are beacons.
std::string renderText(const json& r)
{
    std::ostringstream out;
    out << "Vessel class " << text(r["className"]) << ", module " << (r["module"].get<std::string>().empty() ? "none" : text(r["module"]))
        << ": what it declared, as the host holds it\n\n";
    out << row("Mass", num(r["mass"]) + " kg: empty " + num(r["emptyMass"]) + " kg, propellant " + num(r["fuelMass"]) +
                           " kg in the default tank");
    std::string tanks;
    for (const json& p : r["propellants"]) {
        tanks += (tanks.empty() ? "" : "; ") + std::string("[") + std::to_string(p["index"].get<int>()) + "] " +
                 num(p["mass"]) + " of " + num(p["maxMass"]) + " kg, efficiency " + num(p["efficiency"]) +
                 (p["default"].get<bool>() ? ", the default" : "");
    }
    out << row("Propellant tanks", tanks.empty() ? "none" : tanks);
    out << row("Principal moments", vecText(r["pmi"]) + " m\u00B2 (per kg of mass)");
    out << row("Size", num(r["size"]) + " m (mean radius); clip radius " + num(r["clipRadius"]) + " m");
    const double limit = r["visibilityLimit"].get<double>();
    // A limit of zero or less means the vessel set none; a negative spot limit is marked the same
    // way.
    out << row("Visibility", (limit > 0.0 ? "limit " + num(limit) + " of the view's size" : std::string("no limit set (the host's default applies)")) +
                                 ", spot limit " + num(r["spotLimit"]) +
                                 (r["spotLimit"].get<double>() < 0.0 ? " (none set)" : ""));

    const json& meshes = r["meshes"];
    out << "\nMeshes" << (meshes.empty() ? ": none\n" : " (offsets in the vessel frame)\n");
    for (const json& m : meshes) {
        out << "  [" << m["index"].get<int>() << "] " << text(m["name"]) << " at " << vecText(m["offset"])
            << " m, shown " << visibilityWords(m["visibilityModeName"]) << " (mode "
            << m["visibilityMode"].get<int>() << ", " << text(m["visibilityModeName"]) << ")\n";
    }
    const json& docks = r["docks"];
    out << "\nDocking ports" << (docks.empty() ? ": none\n" : " (vessel frame)\n");
    for (const json& d : docks) {
        out << "  [" << d["index"].get<int>() << "] at " << vecText(d["pos"]) << " m, approach " << vecText(d["dir"])
            << ", rotation reference " << vecText(d["rot"]) << ": "
            << (d.contains("mate") ? "docked to " + text(d["mate"]["vessel"]) + " port " +
                                         std::to_string(d["mate"]["port"].get<int>())
                                   : std::string("free"))
            << "\n";
    }
    renderLights(out, r);
    renderThrusters(out, r);

    const json& c = r["camera"];
    const json& range = c["rotationRange"];
    // genericCockpit is optional and taken as false when absent, so the camera is then described
    // as the host's default.
    out << "\nCamera (" << (r.value("genericCockpit", false) ? "as the vessel's generic cockpit sets it" : "the host's default")
        << ")\n  at " << vecText(c["offset"]) << " m, looking along " << vecText(c["direction"]) << ", tilted "
        << degrees(c["tilt"]) << "\n  turns " << degrees(range["left"]) << " left, " << degrees(range["right"])
        << " right, " << degrees(range["up"]) << " up, " << degrees(range["down"]) << " down\n";

    if (r.contains("warnings")) {
        out << "\nWarnings" << (r["warnings"].empty() ? ": none\n" : "\n");
        for (const json& w : r["warnings"])
            out << "  " << sim::shownText(w.get<std::string>(), sim::kShownMessageLength) << "\n";
    }
    if (r.contains("plugins")) {
        std::string names;
        // Plug-ins are listed on one line, separated by commas.
        for (const json& p : r["plugins"])
            names += (names.empty() ? "" : ", ") + text(p);
        out << "Plug-ins: " << (names.empty() ? "none" : names) << "\n";
    }
    if (r.contains("customCommands")) {
        out << "Custom commands" << (r["customCommands"].empty() ? ": none\n" : "\n");
        for (const json& cmd : r["customCommands"])
            out << "  [" << cmd["id"].get<int>() << "] " << text(cmd["label"]) << ": " << text(cmd["description"]) << "\n";
    }
    if (r.contains("modules")) {
        out << "Modules loaded" << (r["modules"].empty() ? ": none\n" : "\n");
        for (const json& m : r["modules"])
            out << "  " << text(m["file"]) << ", version " << buildDate(m["version"].get<int>()) << "\n";
    }
    return out.str();
}

}  // namespace app
