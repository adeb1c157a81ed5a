// What happens to dialogs, told to a sink the dialogs are given: a dialog opened or
// closed, a button's caption changed. The same events on every platform.
#pragma once

#include <variant>

#include "sim/records/events.h"
#include "sim/records/sim_clock.h"

namespace sim {

class DialogEventSink {
public:
    // Texts as the dialogs hold them (Windows-1252).
    using Event = std::variant<DialogOpenEvent, DialogCloseEvent, ControlTextEvent>;
    virtual void dialogEvent(Event event) = 0;

protected:
    ~DialogEventSink() = default;
};

// The host's sink: each event into an event log, at the simulation time a clock reads.
class EventLogSink final : public DialogEventSink {
public:
    EventLogSink(EventLog& log, const SimClock& clock) : log_(log), clock_(clock) {}
    void dialogEvent(Event event) override;

private:
    EventLog& log_;
    const SimClock& clock_;
};

}  // namespace sim
