/*
 * Maps each event kind to the report's name for it; a value outside the enumerators falls through
 * the switch to "unknown".
 */
#include "sim/core/events.h"

namespace sim {

const char* eventKindName(EventKind kind)
{
    switch (kind) {
    case EventKind::Action: return "action";
    case EventKind::Command: return "command";
    case EventKind::DialogOpen: return "dialog-open";
    case EventKind::DialogClose: return "dialog-close";
    case EventKind::ControlText: return "control-text";
    case EventKind::Dock: return "dock";
    case EventKind::Undock: return "undock";
    case EventKind::Debug: return "debug";
    }
    return "unknown";
}

}  // namespace sim
