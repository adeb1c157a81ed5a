// Custom commands, acting on the current host's list.

#include "host/oapi.h"
#include "sim/api/call_journal.h"
#include "sim/core/current_host.h"
#include "sim/core/host.h"

namespace {

}  // namespace

DWORD oapiRegisterCustomCmd(char* label, char* description, CustomFunc func, void* context)
{
    sim::noteCallWithText(nullptr, "oapiRegisterCustomCmd", label);
    sim::Host* host = sim::currentHost();
    // With no host nothing is registered and 0 is returned as the id.
    return host ? host->customCommands().add(label, description, func, context) : 0;
}

bool oapiUnregisterCustomCmd(int cmdId)
{
    sim::noteCall("oapiUnregisterCustomCmd", cmdId);
    sim::Host* host = sim::currentHost();
    // Zero and negative ids are refused before the cast to DWORD, where -1 would otherwise become
    // a large id.
    return host && cmdId > 0 && host->customCommands().remove(static_cast<DWORD>(cmdId));
}
