/*
 * Builds a finished run's report from the host and the RunRecord: the scenario's name and title,
 * the step and end time, every logged event plus counts of those the log only counted, the
 * release's figures, every vessel with its docked body, and the host's debug line and warnings.
 * Each number is checked for being finite, and the first bad one ends the report with a
 * runtime_error that names it. Vessels are checked as they are added, while times, events and the
 * release are checked after everything is filled.
 */
#include "app/reports/run_report.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

#include "app/shared/display_text.h"
#include "sim/base/memory_reserve.h"

namespace app {

namespace {

[[noreturn]] void notFinite(const std::string& what)
{
    throw std::runtime_error("the report cannot be made: " + what + " is not a finite number");
}

bool finite(const VECTOR3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool finite(const sim::StateVectors& s)
{
    return finite(s.posGlobal) && finite(s.velGlobal);
}

// An orbit's figures: an open orbit's apoapsis and period are infinite, never NaN.
void requireFinite(const sim::Orbit& o, const std::string& what)
{
    // An open orbit may have an infinite apoapsis and period, but a NaN is never accepted; a bound
    // orbit needs both figures finite.
    if (!std::isfinite(o.periapsisAltitude) || !std::isfinite(o.eccentricity) || std::isnan(o.apoapsisAltitude) ||
        std::isnan(o.period) || (o.bound && (!std::isfinite(o.apoapsisAltitude) || !std::isfinite(o.period))))
        notFinite(what);
}

// The numbers a vessel's entry is made of, each finite: a report states what the vessel
// did, never "null" or "nan" in place of where it is (the host stops a run before a state
// stops being finite; this holds whatever reached the report).
void requireFiniteState(const VesselAtEnd& v, const BodySample& body)
{
    // Checked in this order, so the error names the first part that is not finite.
    const std::pair<const char*, bool> parts[] = {
        {"position", finite(v.posGlobal)},
        {"velocity", finite(v.velGlobal)},
        {"mass", std::isfinite(v.mass)},
        {"docked whole's centre of gravity", finite(body.cgPosGlobal) && finite(body.cgVelGlobal)},
        {"docked whole's mass", std::isfinite(body.mass)},
    };
    for (const auto& [part, ok] : parts) {
        if (!ok)
            notFinite("vessel " + utf8Text(v.name) + "'s " + part);
    }
    requireFinite(body.orbit, "vessel " + utf8Text(v.name) + "'s orbit");
}

void requireFiniteTimes(const RunReport& r)
{
    if (!std::isfinite(r.step) || !std::isfinite(r.endTime))
        notFinite("the run's step or end time");
    for (const ReportedEvent& e : r.events) {
        const auto* action = e.event.as<sim::ActionEvent>();
        if (!std::isfinite(e.event.time) || (action && !std::isfinite(action->scheduled)) ||
            (e.releaseAngle && !std::isfinite(*e.releaseAngle)))
            notFinite(std::string("the time or angle of a ") + kindName(e) + " event");
        const auto* dock = e.event.as<sim::DockEvent>();
        const auto* undock = e.event.as<sim::UndockEvent>();
        // The mate's position and velocity are paired into a StateVectors here so they can be
        // checked together.
        if ((dock && !(finite(dock->vessel) && finite(dock->mate))) ||
            (undock && !(finite(undock->vesselAfter) && finite({undock->matePosGlobal, undock->mateVelGlobal}))))
            notFinite(std::string("the state vectors of a ") + kindName(e) + " event");
    }
}

void requireFinite(const ReleaseReport& r)
{
    if (!std::isfinite(r.time) || !std::isfinite(r.angle) || !std::isfinite(r.cgSpeedBefore) ||
        !std::isfinite(r.payloadSpeedAfter))
        notFinite("the release's time, angle or speeds");
    if (!finite(r.tetherAfter) || !finite(r.payloadAfter))
        notFinite("the state vectors of " + utf8Text(r.tether) + " or " + utf8Text(r.payload) + " after the release");
    requireFinite(r.cgOrbitBefore, "the orbit of the docked whole before the release");
    requireFinite(r.payloadOrbitAfter, "the orbit of " + utf8Text(r.payload) + " after the release");
}

// The first line of a scenario's description that says anything: its title.
std::string firstLine(const std::string& description)
{
    std::size_t start = 0;
    while (start < description.size()) {
        // On the last line, find returns npos, and the min turns that into the string's end.
        const std::size_t end = std::min(description.find('\n', start), description.size());
        std::string line = description.substr(start, end - start);
        line.erase(0, std::min(line.find_first_not_of(" \t\r"), line.size()));
        // On a line that is all blanks, the line above has already emptied it; find_last_not_of
        // then gives npos, and npos + 1 wraps to 0, so nothing is left.
        line.erase(line.find_last_not_of(" \t\r") + 1);
        if (!line.empty())
            return line;
        // Leading blank lines are skipped: "\n  \tHello \r\nWorld" gives "Hello".
        start = end + 1;
    }
    // An empty description, or one with only blank lines, has no title.
    return "";
}

void fillEvents(const sim::EventLog& log, RunReport& report)
{
    for (const sim::HostEvent& e : log.all())
        report.events.push_back(reported(e));
    for (std::size_t k = 0; k < sim::EventLog::kKinds; ++k) {  // what the log only counted
        const auto kind = static_cast<sim::EventKind>(k);
        // Only kinds that had events left out are listed, each with its count.
        if (const std::size_t n = log.leftOut(kind))
            report.eventsLeftOut.emplace_back(kind, n);
    }
}

ReleaseReport releaseReport(const Release& r)
{
    ReleaseReport out;
    out.time = r.time;
    out.angle = r.angle;
    out.tether = r.tether;
    out.payload = r.payload;
    out.wholeBefore = r.wholeBefore.members;
    out.cgSpeedBefore = length(r.wholeBefore.cgVelGlobal);
    out.payloadSpeedAfter = length(r.payloadVelGlobal);
    // A payload leaving at 8100 while the whole moved at 7600 gives a gain of 500; a negative gain
    // means it lost speed.
    out.speedGain = out.payloadSpeedAfter - out.cgSpeedBefore;
    // Each orbit comes only from a position and velocity, the whole's centre of gravity before the
    // release and the payload after it.
    out.cgOrbitBefore = sim::orbitThrough(r.wholeBefore.cgPosGlobal, r.wholeBefore.cgVelGlobal);
    out.payloadOrbitAfter = sim::orbitThrough(r.payloadPosGlobal, r.payloadVelGlobal);
    out.tetherAfter = {r.tetherPosGlobal, r.tetherVelGlobal};
    out.payloadAfter = {r.payloadPosGlobal, r.payloadVelGlobal};
    return out;
}

// Every vessel once, with the one body it moves with; every body with its members.
void fillVessels(sim::Host& host, RunReport& report)
{
    const std::span<const sim::Body> bodies = host.bodies();
    std::unordered_map<const sim::VesselRecord*, std::size_t> entryOf;  // a vessel's index in the host's list
    for (const sim::Body& b : bodies)
        report.bodies.push_back({bodySample(b), {}});
    for (std::size_t i = 0; i < host.vesselCount(); ++i) {
        sim::throwIfMemoryRanOut();  // a safe point to stop (memory_reserve.h)
        const sim::VesselRecord& v = *host.vesselAt(i);
        // The index comes from the body's address within the span, and the check below rejects an
        // address outside it.
        const auto body = static_cast<std::size_t>(&host.bodyOf(v) - bodies.data());
        if (body >= bodies.size())
            throw std::logic_error("the report found no body for vessel " + utf8Text(v.name()));
        report.vessels.push_back(
            {v.name(), v.className(), v.state().posGlobal, v.state().velGlobal, v.mass(), dockLinks(v), body});
        // Checked against the body entry filled above, so a bad whole fails as this vessel's.
        requireFiniteState(report.vessels.back(), report.bodies[body].body);
        entryOf.emplace(&v, i);
    }
    for (std::size_t b = 0; b < bodies.size(); ++b) {
        for (const sim::VesselRecord* m : bodies[b].members)
            report.bodies[b].vessels.push_back(entryOf.at(m));
    }
}

}  // namespace

std::string warningLine(const WarningEntry& warning)
{
    // A count of 3 adds " (given 3 times)"; a warning given once gets no suffix.
    std::string line = utf8Lenient(warning.text);  // they quote paths and the files' own text
    if (warning.timesGiven > 1)
        line += " (given " + std::to_string(warning.timesGiven) + " times)";
    return line;
}

RunReport runReport(sim::ScenarioRun& run, const RunRecord& record, double step)
{
    sim::Host& host = run.host();
    RunReport report;
    report.scenario = run.scenario().file;
    report.title = firstLine(run.scenario().description);
    report.step = step;
    report.endTime = host.simTime();
    fillEvents(host.events(), report);
    // The release section is present only when the record saw one.
    if (record.release().happened)
        report.release = releaseReport(record.release());
    fillVessels(host, report);
    report.debugLine = host.debugString();
    const sim::WarningList& given = host.warningList();
    for (std::size_t i = 0; i < given.kept().size(); ++i)
        report.warnings.push_back({given.kept()[i], given.timesGiven(i)});
    report.warningsLeftOut = given.leftOut();
    // Run last, once every event and time is in the report.
    requireFiniteTimes(report);
    if (report.release)
        requireFinite(*report.release);
    return report;
}

}  // namespace app
