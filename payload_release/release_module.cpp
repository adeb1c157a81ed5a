// VeskarPayloadRelease's module state and its load and unload entry points: the custom
// command is registered on load and withdrawn on unload.

#include "payload_release/release_module.h"

namespace payload_release {

HINSTANCE moduleInstance = nullptr;
DWORD commandId = 0;
Veskar* tetherVessel = nullptr;
DWORD tetherIndex = 0;
bool armed = false;
double refreshTimer = 0.0;
double previousAngle = 0.0;

namespace {
// The host's interface takes both texts as writable and keeps them while the command is
// registered: static arrays, not literals.
char kCommandLabel[] = "Veskar Payload Release";
char kCommandDescription[] = "Opens the Veskar Payload Release dialog";
}  // namespace

}  // namespace payload_release

using namespace payload_release;

DLLCLBK void InitModule(HINSTANCE instance)
{
    // The state starts as at load even if the host loads the module again without the
    // system having unloaded it in between.
    tetherVessel = nullptr;
    tetherIndex = 0;
    armed = false;
    refreshTimer = 0.0;
    previousAngle = 0.0;
    moduleInstance = instance;
    commandId = oapiRegisterCustomCmd(kCommandLabel, kCommandDescription, openReleaseDialog, nullptr);
}

DLLCLBK void ExitModule(HINSTANCE /*instance*/)
{
    oapiUnregisterCustomCmd(static_cast<int>(commandId));
}
