#include "sim/dialogs/dialog_events.h"

namespace sim {

void EventLogSink::dialogEvent(EventKind kind, const std::string& text)
{
    HostEvent e;
    e.time = clock_.now(), e.kind = kind, e.text = text;
    log_.add(std::move(e));
}

}  // namespace sim
