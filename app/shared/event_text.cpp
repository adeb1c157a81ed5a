/*
 * Decides which host events are releases and says each event in one line. reported wraps a logged
 * event and computes a payload angle for releases only. kindName and describeEvent tell a release
 * from a plain undock by whether that angle is present. Every simulation text passes through
 * shown.
 */
#include "app/shared/event_text.h"

#include <cmath>
#include <cstdio>

#include "app/shared/display_text.h"
#include "app/shared/payload_angle.h"
#include "sim/base/shown_text.h"

namespace app {

namespace {

// A text of the simulation (Windows-1252) as a person reads it: UTF-8, controls shown, cut.
std::string shown(const std::string& windows1252)
{
    return sim::shownText(utf8Text(windows1252), sim::kShownTextLength);
}

std::string fmt(const char* format, double v)
{
    char buf[64];
    // snprintf cuts output longer than the buffer and still ends it with a null, so buf is always
    // a valid string.
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

std::string portText(const std::string& vessel, int port)
{
    return shown(vessel) + " port " + std::to_string(port);
}

// One line per kind; a release is said by describeEvent itself.
std::string line(const sim::ActionEvent& e) { return "action: " + shown(e.line); }
std::string line(const sim::CommandEvent& e) { return "command: " + shown(e.label); }
std::string line(const sim::DialogOpenEvent& e) { return "dialog opened: " + shown(e.title); }
std::string line(const sim::DialogCloseEvent& e) { return "dialog closed: " + shown(e.title); }
std::string line(const sim::ControlTextEvent& e) { return "dialog shows \"" + shown(e.text) + "\""; }
std::string line(const sim::DebugEvent& e) { return "debug line: \"" + shown(e.line) + "\""; }
std::string line(const sim::DockEvent& e)
{
    return "dock: " + portText(e.ports.vessel, e.ports.port) + " to " + portText(e.ports.mate, e.ports.matePort);
}
std::string line(const sim::UndockEvent& e)
{
    return "undock: " + portText(e.ports.vessel, e.ports.port) + " from " + portText(e.ports.mate, e.ports.matePort);
}

}  // namespace

bool isRelease(const sim::UndockEvent& undock)
{
    // Both tests must hold: undocking the tether at another port, or another class at port 4,
    // stays a plain undock.
    return undock.vesselClass == kTetherClass && undock.ports.port == static_cast<int>(kPayloadPort);
}

ReportedEvent reported(const sim::HostEvent& event)
{
    ReportedEvent r{event, std::nullopt};
    // For any event kind but undock, as<> gives null and releaseAngle stays empty.
    if (const auto* undock = event.as<sim::UndockEvent>(); undock && isRelease(*undock))
        r.releaseAngle = payloadAngle(undock->vesselPosGlobal, undock->vesselVelGlobal, undock->portPosGlobal,
                                      undock->cgPosGlobal);
    return r;
}

const char* kindName(const ReportedEvent& event)
{
    return event.releaseAngle ? "release" : sim::eventKindName(event.event.kind());
}

std::string describeEvent(const ReportedEvent& event)
{
    if (event.releaseAngle) {
        // This relies on releaseAngle being set only on an undock event, as reported does.
        const sim::EventPorts& p = event.event.as<sim::UndockEvent>()->ports;
        const double angle = *event.releaseAngle;  // [rad]
        return "release: " + portText(p.vessel, p.port) + " lets go of " + shown(p.mate) + ", payload angle " +
               fmt("%.6f rad", angle) + fmt(" (%.4f deg)", angle * 180 / M_PI);
    }
    return std::visit([](const auto& e) { return line(e); }, event.event.detail);
}

}  // namespace app
