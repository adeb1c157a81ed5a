// What happened in a run, as the host saw it: for the run report and the tests.
#pragma once

#include <deque>
#include <string>

#include "host/vector.h"

namespace sim {

// What kind of thing happened. The names (eventKindName) are the report's.
enum class EventKind {
    Action,       // a scripted action ran
    Command,      // the user ran a custom command
    DialogOpen,   // a dialog opened
    DialogClose,  // a dialog closed
    ControlText,  // a module changed a dialog control's text
    Dock,         // two ports joined
    Undock,       // two ports separated
    Debug,        // the debug line changed
};
// "action", "command", "dialog-open", "dialog-close", "control-text", "dock", "undock",
// "debug".
const char* eventKindName(EventKind kind);

struct HostEvent {
    double time = 0.0;     // simulation time [s]
    EventKind kind = EventKind::Action;
    std::string vessel;    // the vessel it concerns, if any
    std::string text;      // action line, command label, control text, debug line...
                           // an action that ran after its time ends "(due at <t> s)"
    double scheduled = 0.0;  // action: the time it was due [s]; `time` is when it ran, the
                             // first step boundary at or after it
    int port = -1;         // dock and undock: the port of `vessel`
    std::string mate;      // dock and undock: the other vessel
    int matePort = -1;
    // Undock: the motion just before the parts separated (global frame).
    VECTOR3 vesselPosGlobal{}, vesselVelGlobal{};  // of `vessel` [m], [m/s]
    VECTOR3 portPosGlobal{};                       // the port [m]
    VECTOR3 superstructureCgGlobal{};              // the whole's centre of gravity [m]
    VECTOR3 superstructureVelGlobal{};             // and its velocity [m/s]
    // Undock: the mate's motion just after the parts separated.
    VECTOR3 matePosGlobal{}, mateVelGlobal{};
};

// A deque, so that a run of millions of events never holds them twice while the log grows.
class EventLog {
public:
    void add(HostEvent e) { events_.push_back(std::move(e)); }
    const std::deque<HostEvent>& all() const { return events_; }
    void clear() { events_.clear(); }

private:
    std::deque<HostEvent> events_;
};

}  // namespace sim
