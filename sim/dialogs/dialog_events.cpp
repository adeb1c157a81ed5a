#include "sim/dialogs/dialog_events.h"

#include "sim/core/current_host.h"
#include "sim/core/host.h"

namespace sim {

void noteDialogEvent(const char* kind, const std::string& text)
{
    if (Host* host = currentHost()) {
        HostEvent e;
        e.time = host->simTime(), e.kind = kind, e.text = text;
        host->events().add(std::move(e));
    }
}

}  // namespace sim
