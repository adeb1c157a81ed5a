// What happened in a run, as the host saw it: for the run report and the tests.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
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
};  // in the order of HostEvent::Detail's alternatives
// "action", "command", "dialog-open", "dialog-close", "control-text", "dock", "undock",
// "debug".
const char* eventKindName(EventKind kind);

// One struct per kind of event, in the order of EventKind. Texts are the host's
// (Windows-1252); positions and velocities in the global frame (relative to the Earth).
struct ActionEvent {
    std::string line;        // the action as written; one that ran after its time ends
                             // "(due at <t> s)"
    double scheduled = 0.0;  // the time it was due [s]; the event's time is when it ran,
                             // the first step boundary at or after it
};
struct CommandEvent {
    std::string label;  // the custom command's
};
struct DialogOpenEvent {
    std::string title;
};
struct DialogCloseEvent {
    std::string title;
};
struct ControlTextEvent {
    std::string text;  // a dialog control's new text
};
// Two ports, each named by its vessel and its index.
struct EventPorts {
    std::string vessel;
    int port = -1;
    std::string mate;  // the other vessel
    int matePort = -1;
};
// A vessel's motion at an instant: its centre of gravity, global frame.
struct StateVectors {
    VECTOR3 posGlobal{};  // [m]
    VECTOR3 velGlobal{};  // [m/s]
};
struct DockEvent {
    EventPorts ports;
    // Both vessels just after the ports joined (the lighter side moved onto the other).
    StateVectors vessel{};  // `ports.vessel`
    StateVectors mate{};
};
struct UndockEvent {
    EventPorts ports;
    std::string vesselClass;  // the class of `ports.vessel`
    // The motion just before the parts separated.
    VECTOR3 vesselPosGlobal{};  // `ports.vessel`'s centre of gravity [m]
    VECTOR3 vesselVelGlobal{};  // [m/s]
    VECTOR3 portPosGlobal{};    // its port [m]
    VECTOR3 cgPosGlobal{};      // the centre of gravity of the docked whole it was part of [m]
    VECTOR3 cgVelGlobal{};      // [m/s]
    // The mate's motion just after the parts separated.
    VECTOR3 matePosGlobal{};  // [m]
    VECTOR3 mateVelGlobal{};  // [m/s]
    StateVectors vesselAfter{};  // `ports.vessel`'s just after, the separation's push given
};
struct DebugEvent {
    std::string line;  // the debug line as it now reads
};

struct HostEvent {
    using Detail = std::variant<ActionEvent, CommandEvent, DialogOpenEvent, DialogCloseEvent, ControlTextEvent,
                                DockEvent, UndockEvent, DebugEvent>;
    double time = 0.0;  // simulation time [s]
    Detail detail;

    EventKind kind() const { return static_cast<EventKind>(detail.index()); }
    // The detail of kind T; null when the event is of another kind.
    template <typename T>
    const T* as() const
    {
        return std::get_if<T>(&detail);
    }
};
// Each kind names its detail's alternative.
template <EventKind K, typename T>
inline constexpr bool kKindIs =
    std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(K), HostEvent::Detail>, T>;
static_assert(std::variant_size_v<HostEvent::Detail> == static_cast<std::size_t>(EventKind::Debug) + 1);
static_assert(kKindIs<EventKind::Action, ActionEvent> && kKindIs<EventKind::Command, CommandEvent> &&
              kKindIs<EventKind::DialogOpen, DialogOpenEvent> && kKindIs<EventKind::DialogClose, DialogCloseEvent> &&
              kKindIs<EventKind::ControlText, ControlTextEvent> && kKindIs<EventKind::Dock, DockEvent> &&
              kKindIs<EventKind::Undock, UndockEvent> && kKindIs<EventKind::Debug, DebugEvent>);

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
