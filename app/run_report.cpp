#include "app/run_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "app/display_text.h"
#include "app/docked_whole.h"
#include "sim/base/memory_reserve.h"
#include "sim/base/shown_text.h"
#include "sim/physics/earth.h"
#include "sim/physics/orbit.h"

namespace app {

namespace {

using json = nlohmann::ordered_json;

json vec(const VECTOR3& v)
{
    return json::array({v.x, v.y, v.z});
}

// A number or null (JSON has no infinity).
json finite(double v)
{
    return std::isfinite(v) ? json(v) : json();
}

json orbitJson(const VECTOR3& pos, const VECTOR3& vel)
{
    const sim::OrbitElements o = sim::orbitOf(pos, vel);
    return {{"periapsisAltitude", o.periapsis - sim::earth::radius},
            {"apoapsisAltitude", finite(o.apoapsis - sim::earth::radius)},
            {"eccentricity", o.eccentricity},
            {"period", finite(o.period)},
            {"bound", o.bound()}};
}

json namesJson(const std::vector<std::string>& names)
{
    json list = json::array();
    for (const std::string& n : names)
        list.push_back(utf8Text(n));
    return list;
}

json dockLinksJson(const std::vector<DockLink>& links)
{
    json list = json::array();
    for (const DockLink& l : links)
        list.push_back({{"port", l.port}, {"mate", utf8Text(l.mate)}, {"matePort", l.matePort}});
    return list;
}

// A vessel at the end: its own state vectors, the ports it is docked by, and the orbit
// of the body it moves with: its own when it is free, else that of its docked whole's
// centre of gravity, whose state is given beside (`superstructure`; null when free).
// The numbers a vessel's entry is made of, each finite: a report states what the vessel
// did, never "null" or "nan" in place of where it is (the host stops a run before a state
// stops being finite; this holds whatever reached the report).
void requireFiniteState(const sim::VesselRecord& v, const Body& body)
{
    const auto finiteVector = [](const VECTOR3& x) {
        return std::isfinite(x.x) && std::isfinite(x.y) && std::isfinite(x.z);
    };
    const std::pair<const char*, bool> parts[] = {
        {"position", finiteVector(v.state().posGlobal)},
        {"velocity", finiteVector(v.state().velGlobal)},
        {"mass", std::isfinite(v.mass())},
        {"docked whole's centre of gravity", finiteVector(body.cgPosGlobal) && finiteVector(body.cgVelGlobal)},
        {"docked whole's mass", std::isfinite(body.mass)},
    };
    for (const auto& [part, ok] : parts) {
        if (!ok)
            throw std::runtime_error("the report cannot be made: vessel " + utf8Text(v.name()) + "'s " + part +
                                     " is not a finite number");
    }
}

json vesselJson(const sim::VesselRecord& v, const Body& body)
{
    requireFiniteState(v, body);
    json j{{"name", utf8Text(v.name())},
           {"class", utf8Text(v.className())},
           {"pos", vec(v.state().posGlobal)},
           {"vel", vec(v.state().velGlobal)},
           {"mass", v.mass()},
           {"dockedTo", dockLinksJson(dockLinks(v))}};
    json orbit = orbitJson(body.cgPosGlobal, body.cgVelGlobal);
    orbit["of"] = body.docked() ? "superstructure" : "vessel";
    j["orbit"] = orbit;
    if (body.docked()) {
        j["superstructure"] = {{"members", namesJson(body.nameList())},
                               {"mass", body.mass},
                               {"pos", vec(body.cgPosGlobal)},
                               {"vel", vec(body.cgVelGlobal)}};
    } else {
        j["superstructure"] = nullptr;
    }
    return j;
}

// The first line of a scenario's description that says anything: its title.
std::string firstLine(const std::string& description)
{
    std::size_t start = 0;
    while (start < description.size()) {
        const std::size_t end = std::min(description.find('\n', start), description.size());
        std::string line = description.substr(start, end - start);
        line.erase(0, std::min(line.find_first_not_of(" \t\r"), line.size()));
        line.erase(line.find_last_not_of(" \t\r") + 1);
        if (!line.empty())
            return line;
        start = end + 1;
    }
    return "";
}

json eventJson(const sim::HostEvent& e)
{
    json j{{"time", e.time}, {"kind", sim::eventKindName(e.kind)}};
    if (!e.vessel.empty())
        j["vessel"] = utf8Text(e.vessel);
    if (!e.text.empty())
        j["text"] = utf8Text(e.text);  // module texts are Windows-1252
    if (e.kind == sim::EventKind::Action)
        j["scheduled"] = e.scheduled;  // when it was due; `time` is the step boundary it ran at
    if (e.kind == sim::EventKind::Dock || e.kind == sim::EventKind::Undock) {
        j["port"] = e.port;
        j["mate"] = utf8Text(e.mate);
        j["matePort"] = e.matePort;
    }
    return j;
}

// Every number of the report finite: JSON has no NaN nor infinity, and a writer would put
// "null" in their place, unsaid. Throws naming where in the report the number is.
void requireFiniteNumbers(const json& j, const std::string& where)
{
    if (j.is_number_float() && !std::isfinite(j.get<double>()))
        throw std::runtime_error("the report cannot be made: " + where + " is not a finite number");
    if (j.is_object()) {
        for (const auto& [key, value] : j.items())
            requireFiniteNumbers(value, where + "/" + key);
    } else if (j.is_array()) {
        for (std::size_t i = 0; i < j.size(); ++i)
            requireFiniteNumbers(j[i], where + "/" + std::to_string(i));
    }
}

}  // namespace

json runReport(sim::ScenarioRun& run, const RunRecord& record, double step)
{
    sim::Host& host = run.host();
    const Release& r = record.release();
    json events = json::array();
    for (const sim::HostEvent& e : host.events().all()) {
        json j = eventJson(e);
        if (r.happened && e.kind == sim::EventKind::Undock && e.time == r.time && e.vessel == r.tether) {
            j["kind"] = "release";
            j["angle"] = r.angle;
        }
        events.push_back(std::move(j));
    }
    json report{{"scenario", utf8Path(run.scenario().file)},
                {"title", utf8Text(firstLine(run.scenario().description))},
                {"step", step},
                {"endTime", host.simTime()},
                {"events", std::move(events)}};
    if (const sim::EventLog& log = host.events(); log.leftOut() > 0) {  // what the log only counted
        json leftOut = json::object();
        for (std::size_t k = 0; k < sim::EventLog::kKinds; ++k) {
            if (const std::size_t n = log.leftOut(static_cast<sim::EventKind>(k)))
                leftOut[sim::eventKindName(static_cast<sim::EventKind>(k))] = n;
        }
        report["eventsLeftOut"] = std::move(leftOut);
    }
    if (r.happened) {
        report["release"] = {{"time", r.time},
                             {"angle", r.angle},
                             {"angleDeg", r.angle * 180.0 / M_PI},
                             {"tether", utf8Text(r.tether)},
                             {"payload", utf8Text(r.payload)},
                             {"wholeBefore", namesJson(r.wholeBefore)},
                             {"payloadSpeed", r.payloadSpeed},
                             {"centreSpeed", r.centreSpeed},
                             {"speedGain", r.payloadSpeed - r.centreSpeed},
                             {"payloadOrbit", orbitJson(r.payloadPos, r.payloadVel)},
                             {"centreOrbitBefore", orbitJson(r.centrePosBefore, r.centreVelBefore)}};
    }
    json vessels = json::array();
    const std::vector<Body> bodies = bodiesOf(host);
    for (std::size_t i = 0; i < host.vesselCount(); ++i) {  // each vessel once, with the one body it is in
        sim::throwIfMemoryRanOut();  // a safe point to stop (memory_reserve.h)
        const sim::VesselRecord& v = *host.vesselAt(i);
        const auto b = std::find_if(bodies.begin(), bodies.end(), [&](const Body& body) {
            return std::find(body.members.begin(), body.members.end(), &v) != body.members.end();
        });
        if (b == bodies.end())
            throw std::logic_error("the report found no body for vessel " + utf8Text(v.name()));
        vessels.push_back(vesselJson(v, *b));
    }
    report["vessels"] = vessels;
    report["debugString"] = utf8Text(host.debugString());
    json warnings = json::array();  // input that did not stop the run, e.g. a bad mesh file
    const sim::WarningList& given = host.warningList();
    for (std::size_t i = 0; i < given.kept().size(); ++i) {
        std::string w = utf8Lenient(given.kept()[i]);  // they quote paths and the files' own text
        if (given.timesGiven(i) > 1)
            w += " (given " + std::to_string(given.timesGiven(i)) + " times)";
        warnings.push_back(std::move(w));
    }
    report["warnings"] = warnings;
    if (given.leftOut() > 0)
        report["warningsLeftOut"] = given.leftOut();
    requireFiniteNumbers(report, "");
    return report;
}

namespace {

// A text of the report as the terminal shows it: its control characters made visible,
// cut (a path or a message, which may quote several texts, at a message's length).
std::string shown(const std::string& utf8, std::size_t maxBytes = sim::kShownTextLength)
{
    return sim::shownText(utf8, maxBytes);
}

std::string fmt(const char* format, double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

std::string km(const json& metres)
{
    return metres.is_null() ? "unbounded" : fmt("%.1f km", metres.get<double>() / 1000.0);
}

std::string describeEvent(const json& e)
{
    const std::string kind = e["kind"];
    if (kind == "action")
        return "action: " + shown(e["text"].get<std::string>());
    if (kind == "release")
        return "release: " + shown(e["vessel"].get<std::string>()) + " port " + std::to_string(e["port"].get<int>()) +
               " lets go of " + shown(e["mate"].get<std::string>()) + ", payload angle " +
               fmt("%.6f rad", e["angle"].get<double>()) + fmt(" (%.4f deg)", e["angle"].get<double>() * 180 / M_PI);
    if (kind == "dock" || kind == "undock")
        return kind + ": " + shown(e["vessel"].get<std::string>()) + " port " + std::to_string(e["port"].get<int>()) +
               (kind == "dock" ? " to " : " from ") + shown(e["mate"].get<std::string>()) + " port " +
               std::to_string(e["matePort"].get<int>());
    if (kind == "debug")
        return "debug line: \"" + shown(e.value("text", std::string())) + "\"";
    if (kind == "dialog-open" || kind == "dialog-close")
        return std::string(kind == "dialog-open" ? "dialog opened: " : "dialog closed: ") + shown(e.value("text", std::string()));
    if (kind == "control-text")
        return "dialog shows \"" + shown(e.value("text", std::string())) + "\"";
    return kind + (e.contains("text") ? ": " + shown(e["text"].get<std::string>()) : std::string());
}

// The events of a kind, as the line naming how many were left out says them.
std::string kindPlural(const std::string& kind)
{
    static const std::pair<const char*, const char*> plurals[] = {
        {"action", "actions"},          {"command", "commands"},
        {"dialog-open", "dialogs opened"}, {"dialog-close", "dialogs closed"},
        {"control-text", "dialog text changes"}, {"dock", "dockings"},
        {"undock", "undockings"},       {"debug", "debug line changes"},
    };
    for (const auto& [one, many] : plurals) {
        if (kind == one)
            return many;
    }
    return kind + " events";
}

// "periapsis 400.0 km, apoapsis 400.0 km, eccentricity 0.00000, period 92.4 min"
std::string orbitText(const json& o)
{
    std::string text = "periapsis " + km(o["periapsisAltitude"]) + ", apoapsis " +
                       (o["apoapsisAltitude"].is_null() ? std::string("none (an open orbit)") : km(o["apoapsisAltitude"])) +
                       fmt(", eccentricity %.5f", o["eccentricity"].get<double>());
    if (!o["period"].is_null())
        text += fmt(", period %.1f min", o["period"].get<double>() / 60.0);
    return text;
}

std::vector<std::string> names(const json& list)
{
    std::vector<std::string> out;
    for (const json& n : list)
        out.push_back(shown(n.get<std::string>()));
    return out;
}

std::string dockedToText(const json& links)
{
    std::string text;
    for (const json& l : links) {
        text += (text.empty() ? "" : "; ") + shown(l["mate"].get<std::string>()) + " (port " +
                std::to_string(l["port"].get<int>()) + " to " + std::to_string(l["matePort"].get<int>()) + ")";
    }
    return text;
}

void renderRelease(std::ostringstream& out, const json& r)
{
    const std::vector<std::string> whole = names(r["wholeBefore"]);
    const std::string payload = shown(r["payload"].get<std::string>());
    out << "\nRelease at t = " << fmt("%.2f s", r["time"].get<double>()) << ", payload angle "
        << fmt("%.6f rad", r["angle"].get<double>()) << fmt(" (%.4f deg): ", r["angleDeg"].get<double>())
        << shown(r["tether"].get<std::string>()) << " lets go of " << payload << "\n";
    const std::string before = "  speed of the docked whole's centre of gravity just before";
    const std::string after = "  speed of " + payload + " just after";
    const std::size_t width = std::max(before.size(), after.size()) + 2;
    out << before << std::string(width - before.size(), ' ') << fmt("%.1f m/s\n", r["centreSpeed"].get<double>());
    out << after << std::string(width - after.size(), ' ') << fmt("%.1f m/s", r["payloadSpeed"].get<double>())
        << fmt(" (a gain of %+.1f m/s)\n", r["speedGain"].get<double>());
    out << "  " << orbitOfText(whole) << " before:\n    " << orbitText(r["centreOrbitBefore"]) << "\n";
    out << "  " << orbitOfText(std::vector<std::string>{payload}) << " after:\n    " << orbitText(r["payloadOrbit"]) << "\n";
}

// Each vessel with its mass and what it is docked to, then the orbit it moves on: its own
// when free; that of its docked whole's centre of gravity, once, after the whole's last
// member.
void renderVessels(std::ostringstream& out, const json& vessels)
{
    std::vector<bool> done(vessels.size(), false);
    for (std::size_t i = 0; i < vessels.size(); ++i) {
        if (done[i])
            continue;
        const json& whole = vessels[i]["superstructure"];
        std::vector<std::size_t> group{i};
        if (!whole.is_null()) {  // the members, in the whole's order, matched by name and whole
            group.clear();
            for (const json& m : whole["members"]) {
                for (std::size_t k = 0; k < vessels.size(); ++k) {
                    const json& its = vessels[k]["superstructure"];
                    if (!done[k] && vessels[k]["name"] == m && its.is_object() && its["members"] == whole["members"]) {
                        group.push_back(k);
                        break;
                    }
                }
            }
            if (std::find(group.begin(), group.end(), i) == group.end())
                group.insert(group.begin(), i);  // never left out, whatever the whole's list says
        }
        for (const std::size_t k : group) {
            done[k] = true;
            const json& v = vessels[k];
            out << "  " << shown(v["name"].get<std::string>()) << " (" << shown(v["class"].get<std::string>()) << ")"
                << fmt(", %.1f kg", v["mass"].get<double>());
            out << (v["dockedTo"].empty() ? std::string(", free") : ", docked to " + dockedToText(v["dockedTo"])) << "\n";
        }
        if (whole.is_null())
            out << "    orbit: " << orbitText(vessels[i]["orbit"]) << "\n";
        else
            out << "    " << orbitOfText(names(whole["members"])) << fmt(", %.1f kg:\n", whole["mass"].get<double>())
                << "      " << orbitText(vessels[i]["orbit"]) << "\n";
    }
}

}  // namespace

std::string renderRunReport(const json& report)
{
    std::ostringstream out;
    out << "Scenario " << shown(report["scenario"].get<std::string>(), sim::kShownMessageLength);
    if (const std::string title = report.value("title", std::string()); !title.empty())
        out << "\n  " << shown(title);
    out << fmt("\n  step %g s", report["step"].get<double>()) << fmt(", ran to t = %.1f s\n", report["endTime"].get<double>());
    if (!report["warnings"].empty()) {
        out << "\nWarnings\n";
        for (const json& w : report["warnings"])
            out << "  " << shown(w.get<std::string>(), sim::kShownMessageLength) << "\n";
        if (report.contains("warningsLeftOut"))
            out << "  ... and " << report["warningsLeftOut"].get<std::size_t>() << " more warnings\n";
    }
    out << "\nTimeline\n";
    for (const json& e : report["events"])
        out << fmt("  %10.2f s  ", e["time"].get<double>()) << describeEvent(e) << "\n";
    if (report.contains("eventsLeftOut")) {
        for (const auto& [kind, n] : report["eventsLeftOut"].items())
            out << "  ... and " << n.get<std::size_t>() << " more " << kindPlural(kind) << " (not listed)\n";
    }
    if (report.contains("release"))
        renderRelease(out, report["release"]);
    else
        out << "\nNo payload was released.\n";
    out << fmt("\nVessels at the end, t = %.1f s\n", report["endTime"].get<double>());
    renderVessels(out, report["vessels"]);
    out << "\nPeriapsis and apoapsis are altitudes above the Earth's mean radius ("
        << fmt("%.1f km).\n", sim::earth::radius / 1000.0);
    return out.str();
}

}  // namespace app
