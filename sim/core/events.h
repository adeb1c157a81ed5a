// What happened in a run, as the host saw it: for the run report and the tests.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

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

// The events of a run, kept in proportion to what a person can read rather than to how
// long the run is: of each kind the first kKeptPerKind, in the order they happened; the
// rest only counted. Beside them the latest kLatestKept of all kinds, for a view that
// shows what just happened. Listeners hear every event as it is added, kept or not.
class EventLog {
public:
    static constexpr std::size_t kKeptPerKind = 1000;
    static constexpr std::size_t kLatestKept = 64;
    static constexpr std::size_t kKinds = static_cast<std::size_t>(EventKind::Debug) + 1;
    using Listener = std::function<void(const HostEvent&)>;

    void add(HostEvent e);
    // The kept events, in the order they happened. A deque: never held twice while it grows.
    const std::deque<HostEvent>& all() const { return events_; }
    // The latest events, kept or not, oldest first.
    const std::deque<HostEvent>& latest() const { return latest_; }
    // How many events of `kind` were added but not kept.
    std::size_t leftOut(EventKind kind) const { return leftOut_[static_cast<std::size_t>(kind)]; }
    std::size_t leftOut() const;
    void clear();

    // `listener` hears every event added from now until unlisten(the returned id); it must
    // be removed before what it refers to goes.
    int listen(Listener listener);
    void unlisten(int id);

private:
    std::deque<HostEvent> events_;
    std::deque<HostEvent> latest_;
    std::array<std::size_t, kKinds> keptOf_{};
    std::array<std::size_t, kKinds> leftOut_{};
    std::vector<std::pair<int, Listener>> listeners_;
    int nextListener_ = 0;
};

}  // namespace sim
