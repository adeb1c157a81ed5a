#include "app/run_report.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "sim/physics/earth.h"
#include "sim/physics/orbit.h"
#include "app/display_text.h"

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

json eventJson(const sim::HostEvent& e)
{
    json j{{"time", e.time}, {"kind", e.kind}};
    if (!e.vessel.empty())
        j["vessel"] = utf8Text(e.vessel);
    if (!e.text.empty())
        j["text"] = utf8Text(e.text);  // module texts are Windows-1252
    if (e.kind == "action")
        j["scheduled"] = e.scheduled;  // when it was due; `time` is the step boundary it ran at
    if (e.kind == "dock" || e.kind == "undock") {
        j["port"] = e.port;
        j["mate"] = utf8Text(e.mate);
        j["matePort"] = e.matePort;
    }
    return j;
}

}  // namespace

json runReport(sim::ScenarioRun& run, const RunRecord& record, double step)
{
    sim::Host& host = run.host();
    const Release& r = record.release();
    json events = json::array();
    for (const sim::HostEvent& e : host.events().all()) {
        json j = eventJson(e);
        if (r.happened && e.kind == "undock" && e.time == r.time && e.vessel == r.tether) {
            j["kind"] = "release";
            j["angle"] = r.angle;
        }
        events.push_back(j);
    }
    json report{{"scenario", utf8Path(run.scenario().file)}, {"step", step}, {"endTime", host.simTime()},
                {"events", events}};
    if (r.happened) {
        report["release"] = {{"time", r.time},
                             {"angle", r.angle},
                             {"angleDeg", r.angle * 180.0 / M_PI},
                             {"tether", utf8Text(r.tether)},
                             {"payload", utf8Text(r.payload)},
                             {"payloadSpeed", r.payloadSpeed},
                             {"centreSpeed", r.centreSpeed},
                             {"speedGain", r.payloadSpeed - r.centreSpeed},
                             {"payloadOrbit", orbitJson(r.payloadPos, r.payloadVel)},
                             {"centreOrbitBefore", orbitJson(r.centrePosBefore, r.centreVelBefore)}};
    }
    json vessels = json::array();
    for (std::size_t i = 0; i < host.vesselCount(); ++i) {
        const sim::VesselRecord& v = *host.vesselAt(i);
        vessels.push_back({{"name", utf8Text(v.name())},
                           {"class", utf8Text(v.className())},
                           {"pos", vec(v.state.posGlobal)},
                           {"vel", vec(v.state.velGlobal)},
                           {"mass", v.mass()},
                           {"orbit", orbitJson(v.state.posGlobal, v.state.velGlobal)}});
    }
    report["vessels"] = vessels;
    report["debugString"] = utf8Text(host.debugString());
    json warnings = json::array();  // input that did not stop the run, e.g. a bad mesh file
    for (const std::string& w : host.warnings())
        warnings.push_back(utf8Lenient(w));  // they quote paths and the files' own text
    report["warnings"] = warnings;
    return report;
}

namespace {

// A text of the report as the terminal shows it: its control characters made visible.
std::string shown(const std::string& utf8)
{
    return escapedControls(utf8);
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

void renderOrbit(std::ostringstream& out, const json& o)
{
    out << "periapsis " << km(o["periapsisAltitude"]) << ", apoapsis " << km(o["apoapsisAltitude"])
        << fmt(", e %.5f", o["eccentricity"].get<double>());
    if (!o["period"].is_null())
        out << fmt(", period %.1f min", o["period"].get<double>() / 60.0);
    out << "\n";
}

}  // namespace

std::string renderRunReport(const json& report)
{
    std::ostringstream out;
    out << "Scenario " << shown(report["scenario"].get<std::string>()) << fmt(", step %g s", report["step"].get<double>())
        << fmt(", ran to t = %.1f s\n", report["endTime"].get<double>());
    if (!report["warnings"].empty()) {
        out << "\nWarnings\n";
        for (const json& w : report["warnings"])
            out << "  " << shown(w.get<std::string>()) << "\n";
    }
    out << "\nTimeline\n";
    for (const json& e : report["events"])
        out << fmt("  %10.2f s  ", e["time"].get<double>()) << describeEvent(e) << "\n";
    if (report.contains("release")) {
        const json& r = report["release"];
        out << "\nRelease at t = " << fmt("%.2f s", r["time"].get<double>()) << ", payload angle "
            << fmt("%.6f rad", r["angle"].get<double>()) << fmt(" (%.4f deg)\n", r["angleDeg"].get<double>());
        out << "  payload speed " << fmt("%.1f m/s", r["payloadSpeed"].get<double>()) << ", centre of gravity "
            << fmt("%.1f m/s", r["centreSpeed"].get<double>()) << ", gain "
            << fmt("%+.1f m/s\n", r["speedGain"].get<double>());
        out << "  centre of gravity before: ";
        renderOrbit(out, r["centreOrbitBefore"]);
        out << "  payload after:            ";
        renderOrbit(out, r["payloadOrbit"]);
    } else {
        out << "\nNo payload was released.\n";
    }
    out << "\nVessels at the end\n";
    for (const json& v : report["vessels"]) {
        out << "  " << shown(v["name"].get<std::string>()) << " (" << shown(v["class"].get<std::string>()) << ")"
            << fmt(", %.1f kg: ", v["mass"].get<double>());
        renderOrbit(out, v["orbit"]);
    }
    return out.str();
}

}  // namespace app
