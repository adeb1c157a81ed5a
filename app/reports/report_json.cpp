#include "app/reports/report_json.h"

#include <cmath>

#include "app/shared/display_text.h"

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

json orbitJson(const sim::Orbit& o)
{
    return {{"periapsisAltitude", o.periapsisAltitude},
            {"apoapsisAltitude", finite(o.apoapsisAltitude)},
            {"eccentricity", o.eccentricity},
            {"period", finite(o.period)},
            {"bound", o.bound}};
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
json vesselJson(const VesselAtEnd& v, const BodySample& body)
{
    json j{{"name", utf8Text(v.name)},
           {"class", utf8Text(v.className)},
           {"pos", vec(v.posGlobal)},
           {"vel", vec(v.velGlobal)},
           {"mass", v.mass},
           {"dockedTo", dockLinksJson(v.dockedTo)}};
    json orbit = orbitJson(body.orbit);
    orbit["of"] = body.docked() ? "superstructure" : "vessel";
    j["orbit"] = orbit;
    if (body.docked()) {
        j["superstructure"] = {{"members", namesJson(body.members)},
                               {"mass", body.mass},
                               {"pos", vec(body.cgPosGlobal)},
                               {"vel", vec(body.cgVelGlobal)}};
    } else {
        j["superstructure"] = nullptr;
    }
    return j;
}

// The event's own fields, by kind: a text when it has one, the ports of a docking.
void addText(json& j, const std::string& windows1252)
{
    if (!windows1252.empty())
        j["text"] = utf8Text(windows1252);  // module texts are Windows-1252
}

void addPorts(json& j, const sim::EventPorts& p)
{
    if (!p.vessel.empty())
        j["vessel"] = utf8Text(p.vessel);
    j["port"] = p.port;
    j["mate"] = utf8Text(p.mate);
    j["matePort"] = p.matePort;
}

void addDetail(json& j, const sim::ActionEvent& e)
{
    addText(j, e.line);
    j["scheduled"] = e.scheduled;  // when it was due; `time` is the step boundary it ran at
}
void addDetail(json& j, const sim::CommandEvent& e) { addText(j, e.label); }
void addDetail(json& j, const sim::DialogOpenEvent& e) { addText(j, e.title); }
void addDetail(json& j, const sim::DialogCloseEvent& e) { addText(j, e.title); }
void addDetail(json& j, const sim::ControlTextEvent& e) { addText(j, e.text); }
// A vessel's centre of gravity at an instant, as a vessel's entry gives it.
json stateJson(const VECTOR3& posGlobal, const VECTOR3& velGlobal)
{
    return {{"pos", vec(posGlobal)}, {"vel", vec(velGlobal)}};
}

// Both vessels' state vectors just after the ports joined or separated.
void addDetail(json& j, const sim::DockEvent& e)
{
    addPorts(j, e.ports);
    j["vesselState"] = stateJson(e.vessel.posGlobal, e.vessel.velGlobal);
    j["mateState"] = stateJson(e.mate.posGlobal, e.mate.velGlobal);
}
void addDetail(json& j, const sim::UndockEvent& e)
{
    addPorts(j, e.ports);
    j["vesselState"] = stateJson(e.vesselAfter.posGlobal, e.vesselAfter.velGlobal);
    j["mateState"] = stateJson(e.matePosGlobal, e.mateVelGlobal);
}
void addDetail(json& j, const sim::DebugEvent& e) { addText(j, e.line); }

json eventJson(const ReportedEvent& e)
{
    json j{{"time", e.event.time}, {"kind", kindName(e)}};
    std::visit([&j](const auto& detail) { addDetail(j, detail); }, e.event.detail);
    if (e.releaseAngle)
        j["angle"] = *e.releaseAngle;
    return j;
}

json releaseJson(const ReleaseReport& r)
{
    return {{"time", r.time},
            {"angle", r.angle},
            {"angleDeg", r.angle * 180.0 / M_PI},
            {"tether", utf8Text(r.tether)},
            {"payload", utf8Text(r.payload)},
            {"wholeBefore", namesJson(r.wholeBefore)},
            {"payloadSpeed", r.payloadSpeedAfter},
            {"centreSpeed", r.cgSpeedBefore},
            {"speedGain", r.speedGain},
            {"payloadOrbit", orbitJson(r.payloadOrbitAfter)},
            {"centreOrbitBefore", orbitJson(r.cgOrbitBefore)},
            {"tetherState", stateJson(r.tetherAfter.posGlobal, r.tetherAfter.velGlobal)},
            {"payloadState", stateJson(r.payloadAfter.posGlobal, r.payloadAfter.velGlobal)}};
}

}  // namespace

json reportJson(const RunReport& report)
{
    json events = json::array();
    for (const ReportedEvent& e : report.events)
        events.push_back(eventJson(e));
    json j{{"scenario", utf8Path(report.scenario)},
           {"title", utf8Text(report.title)},
           {"step", report.step},
           {"endTime", report.endTime},
           {"events", std::move(events)}};
    if (!report.eventsLeftOut.empty()) {
        json leftOut = json::object();
        for (const auto& [kind, n] : report.eventsLeftOut)
            leftOut[sim::eventKindName(kind)] = n;
        j["eventsLeftOut"] = std::move(leftOut);
    }
    if (report.release)
        j["release"] = releaseJson(*report.release);
    json vessels = json::array();
    for (const VesselAtEnd& v : report.vessels)
        vessels.push_back(vesselJson(v, report.bodies[v.body].body));
    j["vessels"] = std::move(vessels);
    j["debugString"] = utf8Text(report.debugLine);
    json warnings = json::array();  // input that did not stop the run, e.g. a bad mesh file
    for (const WarningEntry& w : report.warnings)
        warnings.push_back(warningLine(w));
    j["warnings"] = std::move(warnings);
    if (report.warningsLeftOut > 0)
        j["warningsLeftOut"] = report.warningsLeftOut;
    return j;
}

}  // namespace app
