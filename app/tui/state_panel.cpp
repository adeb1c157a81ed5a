/*
 * Builds the terminal state panel's text rows from a ViewModel. focusLines gives one labelled row
 * per fact about the focus vessel, calling helpers for the orbit, tether and lights rows.
 * vesselsLine and commandsLine each give a single row. Every row passes through row(), which pads
 * the label so the values line up, and formatted() does the printf-style work for all of them. The
 * functions only read the view model and keep no state between calls.
 */
#include "app/tui/state_panel.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "app/tui/text_cells.h"

namespace app::tui {

namespace {

constexpr double kKilometre = 1000.0;  // [m]
constexpr double kMinute = 60.0;       // [s]
constexpr int kLabelColumns = 10;
// Width the docked members' list is wrapped to, so that a label plus a wrapped value stays within
// the panel.
constexpr int kValueColumns = 26;      // of the panel's 36, after the label

std::string row(const char* label, const std::string& value)
{
    // "%-*s" left-justifies the label in kLabelColumns. A longer label is not cut, so it pushes
    // its value to the right.
    return formatted("%-*s%s", kLabelColumns, label, value.c_str());
}

// The orbit; for a docked vessel that of its docked whole's centre of gravity, said so.
void addOrbit(std::vector<std::string>& lines, const FocusState& f)
{
    const sim::Orbit& o = f.orbit;
    const char* label = "Orbit";
    // Only two or more names count as a docked whole. Example: {"A","B"} gives "Orbit     of the
    // docked whole" and then "(A + B):" under it.
    if (f.orbitOf.size() > 1) {
        std::string members;
        for (const std::string& m : f.orbitOf)
            members += (members.empty() ? "" : " + ") + m;
        lines.push_back(row(label, "of the docked whole"));
        for (const std::string& line : wrapped("(" + members + "):", kValueColumns))
            lines.push_back(row("", line));
        // Cleared so the orbit figures continue under the header rather than repeating "Orbit".
        label = "";
    }
    // Only a bound orbit has an apoapsis and a period to show.
    if (o.bound) {
        lines.push_back(row(label, formatted("Pe %.1f km, Ap %.1f km", o.periapsisAltitude / kKilometre,
                                             o.apoapsisAltitude / kKilometre)));
        // Period in minutes: 5400 s shows as "T 90.00 min".
        lines.push_back(row("", formatted("e %.6f, T %.2f min", o.eccentricity, o.period / kMinute)));
    } else {
        lines.push_back(row(label, formatted("Pe %.1f km, escaping", o.periapsisAltitude / kKilometre)));
        lines.push_back(row("", formatted("e %.6f", o.eccentricity)));
    }
}

void addTether(std::vector<std::string>& lines, const TetherState& t)
{
    // The turn is the seconds per full revolution, so 0.5 deg/s gives "turn 720 s". A spin of zero
    // or less shows "none", which also keeps 360 from being divided by zero.
    lines.push_back(row("Spin", t.spinRate > 0.0 ? formatted("%.3f deg/s, turn %.0f s", t.spinRate, 360.0 / t.spinRate)
                                                 : std::string("none")));
    lines.push_back(row("Payload", t.payload.empty() ? std::string("none") : t.payload));
    // NaN marks an unknown angle and shows as "-".
    lines.push_back(row("Angle", std::isnan(t.payloadAngle) ? std::string("-") : formatted("%+.2f\u00B0", t.payloadAngle)));
}

std::string lightsText(const FocusState& f)
{
    if (f.lights == 0)
        return "none";
    // All lights on gives "on", none gives "off", and any other count gives "partly on".
    const char* state = f.lightsOn == f.lights ? "on" : f.lightsOn == 0 ? "off" : "partly on";
    if (!f.visual && f.lightsOn == 0)
        return formatted("off, 0 of %d: no visual yet", f.lights);  // they come on with it
    return formatted("%s, %d of %d (L)", state, f.lightsOn, f.lights);
}

}  // namespace

std::string formatted(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    va_copy(again, args);
    // The first pass with a null buffer only measures the length. It consumes `args`, so the copy
    // serves the second pass.
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    // A negative count (an encoding error) or zero gives an empty string.
    std::string s(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    if (n > 0)
        std::vsnprintf(s.data(), s.size() + 1, format, again);
    va_end(again);
    return s;
}

std::vector<std::string> focusLines(const ViewModel& view)
{
    std::vector<std::string> lines;
    // Without a focus the panel has this one row.
    if (!view.focus) {
        lines.push_back(row("Focus", "none"));
    } else {
        const FocusState& f = *view.focus;
        lines.push_back(row("Focus", f.name + " (" + f.className + ")"));
        if (!f.dockedTo.empty())
            lines.push_back(row("Docked", "to " + f.dockedTo));
        lines.push_back(row("Altitude", formatted("%.2f km", f.altitude / kKilometre)));
        lines.push_back(row("Speed", formatted("%.2f m/s", f.speed)));
        addOrbit(lines, f);
        if (f.tether)
            addTether(lines, *f.tether);
        lines.push_back(row("Lights", lightsText(f)));
    }
    return lines;
}

std::string vesselsLine(const ViewModel& view)
{
    std::string s;
    for (std::size_t i = 0; i < view.vessels.size(); ++i) {
        // The index is compared as an int, so a focusIndex that matches no vessel (-1, say)
        // brackets none. Example: A, B, C with focusIndex 1 gives "A [B] C (Tab: next)".
        const bool focused = static_cast<int>(i) == view.focusIndex;
        s += (i ? " " : "") + (focused ? "[" + view.vessels[i] + "]" : view.vessels[i]);
    }
    return row("Vessels", s + " (Tab: next)");
}

std::string commandsLine(const ViewModel& view)
{
    std::string s;
    for (const std::string& c : view.commands)
        s += (s.empty() ? "" : "; ") + c;
    return row("Commands", (s.empty() ? std::string("none") : s) + " (F4)");
}

}  // namespace app::tui
