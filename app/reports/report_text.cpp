/*
 * Turns a run's report into text for a person. reportText writes the parts into one ostringstream
 * in a fixed order: the scenario line, any warnings, the timeline of events with counts of those
 * left out, the release or a note that none happened, and the vessels at the end. Every simulation
 * text passes through shown, which converts Windows-1252 to UTF-8, makes control characters
 * visible and cuts it. Every figure goes through fmt with its unit. An orbit is printed for each
 * free vessel, and once for each docked whole.
 */
#include "app/reports/report_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/shared/display_text.h"
#include "sim/base/shown_text.h"

namespace app {

namespace {

// A text of the simulation (Windows-1252) as the terminal shows it: UTF-8, its control
// characters made visible, cut.
std::string shown(const std::string& windows1252)
{
    return sim::shownText(utf8Text(windows1252), sim::kShownTextLength);
}

std::vector<std::string> shown(const std::vector<std::string>& names)
{
    std::vector<std::string> out;
    for (const std::string& n : names)
        out.push_back(shown(n));
    return out;
}

// Formats one number into a 64-byte buffer. snprintf cuts longer output instead of writing past
// the buffer.
std::string fmt(const char* format, double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// Converts metres to kilometres with one decimal: 400000 becomes "400.0 km".
std::string km(double metres)
{
    return fmt("%.1f km", metres / 1000.0);
}

// The events of a kind, as the line naming how many were left out says them.
const char* kindPlural(sim::EventKind kind)
{
    switch (kind) {
    case sim::EventKind::Action: return "actions";
    case sim::EventKind::Command: return "commands";
    case sim::EventKind::DialogOpen: return "dialogs opened";
    case sim::EventKind::DialogClose: return "dialogs closed";
    case sim::EventKind::ControlText: return "dialog text changes";
    case sim::EventKind::Dock: return "dockings";
    case sim::EventKind::Undock: return "undockings";
    case sim::EventKind::Debug: return "debug line changes";
    }
    // Reached only for a value outside the listed kinds, since the switch returns for each of
    // them.
    return "events";
}

// "periapsis 400.0 km, apoapsis 400.0 km, eccentricity 0.00000, period 92.4 min"
std::string orbitText(const sim::Orbit& o)
{
    // An open orbit has no finite apoapsis or period. Its apoapsis is named as none and the period
    // is left out.
    std::string text = "periapsis " + km(o.periapsisAltitude) + ", apoapsis " +
                       (o.bound ? km(o.apoapsisAltitude) : std::string("none (an open orbit)")) +
                       fmt(", eccentricity %.5f", o.eccentricity);
    if (o.bound)
        text += fmt(", period %.1f min", o.period / 60.0);
    return text;
}

std::string dockedToText(const std::vector<DockLink>& links)
{
    std::string text;
    for (const DockLink& l : links) {
        // Puts "; " only before the second and later links, so the text starts with no separator.
        text += (text.empty() ? "" : "; ") + shown(l.mate) + " (port " + std::to_string(l.port) + " to " +
                std::to_string(l.matePort) + ")";
    }
    return text;
}

void renderRelease(std::ostringstream& out, const ReleaseReport& r)
{
    const std::string payload = shown(r.payload);
    out << "\nRelease at t = " << fmt("%.2f s", r.time) << ", payload angle " << fmt("%.6f rad", r.angle)
        << fmt(" (%.4f deg): ", r.angle * 180.0 / M_PI) << shown(r.tether) << " lets go of " << payload << "\n";
    const std::string before = "  speed of the docked whole's centre of gravity just before";
    const std::string after = "  speed of " + payload + " just after";
    // Pads both labels to the longer one plus two spaces, so the two speeds start in the same
    // column.
    const std::size_t width = std::max(before.size(), after.size()) + 2;
    out << before << std::string(width - before.size(), ' ') << fmt("%.1f m/s\n", r.cgSpeedBefore);
    out << after << std::string(width - after.size(), ' ') << fmt("%.1f m/s", r.payloadSpeedAfter)
        << fmt(" (a gain of %+.1f m/s)\n", r.speedGain);
    out << "  " << orbitOfText(shown(r.wholeBefore)) << " before:\n    " << orbitText(r.cgOrbitBefore) << "\n";
    out << "  " << orbitOfText(std::vector<std::string>{payload}) << " after:\n    " << orbitText(r.payloadOrbitAfter)
        << "\n";
}

// Each vessel with its mass and what it is docked to, then the orbit it moves on: its own
// when free; that of its docked whole's centre of gravity, once, after the whole's last
// member.
void renderVessels(std::ostringstream& out, const RunReport& report)
{
    // Marks vessels already written, so a docked whole is listed once, at its first member met.
    // The later members are skipped when the outer loop reaches them.
    std::vector<bool> done(report.vessels.size(), false);
    for (std::size_t i = 0; i < report.vessels.size(); ++i) {
        if (done[i])
            continue;
        const BodyAtEnd& whole = report.bodies[report.vessels[i].body];
        const bool docked = whole.body.docked();
        // A docked whole lists all its members in the whole's own order, which may differ from the
        // report's order. A free vessel lists only itself.
        for (const std::size_t k : docked ? whole.vessels : std::vector<std::size_t>{i}) {
            done[k] = true;
            const VesselAtEnd& v = report.vessels[k];
            out << "  " << shown(v.name) << " (" << shown(v.className) << ")" << fmt(", %.1f kg", v.mass);
            out << (v.dockedTo.empty() ? std::string(", free") : ", docked to " + dockedToText(v.dockedTo)) << "\n";
        }
        if (!docked)
            out << "    orbit: " << orbitText(whole.body.orbit) << "\n";
        else
            out << "    " << orbitOfText(shown(whole.body.members)) << fmt(", %.1f kg:\n", whole.body.mass) << "      "
                << orbitText(whole.body.orbit) << "\n";
    }
}

void renderWarnings(std::ostringstream& out, const RunReport& report)
{
    if (report.warnings.empty())
        return;
    out << "\nWarnings\n";
    for (const WarningEntry& w : report.warnings)
        out << "  " << sim::shownText(warningLine(w), sim::kShownMessageLength) << "\n";
    if (report.warningsLeftOut > 0)
        out << "  ... and " << report.warningsLeftOut << " more warnings\n";
}

}  // namespace

std::string reportText(const RunReport& report)
{
    std::ostringstream out;
    // The scenario path is cut at the message length, not at the text length used for other texts.
    out << "Scenario " << sim::shownText(utf8Path(report.scenario), sim::kShownMessageLength);
    if (!report.title.empty())
        out << "\n  " << shown(report.title);
    // %g prints the step without trailing zeros: 0.1 becomes "step 0.1 s".
    out << fmt("\n  step %g s", report.step) << fmt(", ran to t = %.1f s\n", report.endTime);
    renderWarnings(out, report);
    out << "\nTimeline\n";
    for (const ReportedEvent& e : report.events)
        out << fmt("  %10.2f s  ", e.event.time) << describeEvent(e) << "\n";
    // Each kind with events left out gets one line after the listed events, for example "... and
    // 12 more dockings (not listed)".
    for (const auto& [kind, n] : report.eventsLeftOut)
        out << "  ... and " << n << " more " << kindPlural(kind) << " (not listed)\n";
    if (report.release)
        renderRelease(out, *report.release);
    else
        out << "\nNo payload was released.\n";
    out << fmt("\nVessels at the end, t = %.1f s\n", report.endTime);
    renderVessels(out, report);
    // The orbit lines give altitudes above this radius, so the footnote states it.
    out << "\nPeriapsis and apoapsis are altitudes above the Earth's mean radius ("
        << fmt("%.1f km).\n", sim::earthMeanRadius() / 1000.0);
    return out.str();
}

}  // namespace app
