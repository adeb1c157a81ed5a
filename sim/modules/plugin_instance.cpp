// A plug-in's module instance handle: its module's load address (its HMODULE on Windows),
// the value its library entry point handed to InitLib and InitModule received.
#include "sim/modules/plugins.h"

namespace sim {

HINSTANCE instanceHandle(const HostModule& plugin)
{
    return plugin.library ? plugin.library->instance() : nullptr;
}

}  // namespace sim
