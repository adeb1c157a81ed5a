// What an event of the host's log is to the program, and how it is said: one place for the
// run reports and the interactive view. A release is the undocking of a tether (a vessel of
// class "Veskar") at its payload port (4); its payload angle comes from the undock event's
// own motion, the step it happened in.
#pragma once

#include <optional>
#include <string>

#include "sim/records/events.h"

namespace app {

bool isRelease(const sim::UndockEvent& undock);

// An event as the program reports it.
struct ReportedEvent {
    sim::HostEvent event;                // as the host logged it (texts Windows-1252)
    std::optional<double> releaseAngle;  // for a release: the payload angle in its step [rad]
};
ReportedEvent reported(const sim::HostEvent& event);

// "release" for a release, else the kind's name (sim::eventKindName).
const char* kindName(const ReportedEvent& event);

// The event in one line, UTF-8, its texts' control characters shown and each text cut as
// the terminal shows it: "release: Veskar1 port 4 lets go of Canister, payload angle
// 0.000010 rad (0.0006 deg)", "undock: A port 1 from B port 0", "action: click 1"...
std::string describeEvent(const ReportedEvent& event);

}  // namespace app
