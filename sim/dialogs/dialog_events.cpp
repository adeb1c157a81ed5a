/*
 * Logs each dialog event as event detail, stamped with the clock's current time.
 */
#include "sim/dialogs/dialog_events.h"

namespace sim {

void EventLogSink::dialogEvent(Event event)
{
    log_.add({clock_.now(), std::visit([](auto&& e) { return HostEvent::Detail(std::move(e)); }, std::move(event))});
}

}  // namespace sim
