// VESSEL2: the host's constructor and its default callbacks. A module's vtable points
// every callback it does not override at these; the host's own object for a class without
// a module has them all.

#include "host/vessel.h"
#include "sim/core/current_host.h"
#include "sim/core/host.h"
#include "sim/api/vessel_defaults.h"

using sim::recordOf;

VESSEL2::VESSEL2(OBJHANDLE hVessel, int flightModel)
{
    // Version 1 tells the host to call the 28 callbacks, and no others.
    HostVesselAccess::write(*this, {hVessel, static_cast<std::int16_t>(flightModel), 1});
}

void VESSEL2::clbkSetClassCaps(FILEHANDLE /*cfg*/) {}

void VESSEL2::clbkSaveState(FILEHANDLE scn)
{
    sim::saveDefaultState(recordOf(this), scn);
}

void VESSEL2::clbkLoadStateEx(FILEHANDLE scn, void* status)
{
    sim::loadDefaultState(scn, status);
}

void VESSEL2::clbkSetStateEx(const void* status)
{
    sim::applyDefaultState(recordOf(this), status);
}

void VESSEL2::clbkPostCreation() {}
void VESSEL2::clbkFocusChanged(bool /*gotFocus*/, OBJHANDLE /*newFocus*/, OBJHANDLE /*oldFocus*/) {}
void VESSEL2::clbkPreStep(double /*simt*/, double /*simdt*/, double /*mjd*/) {}
void VESSEL2::clbkPostStep(double /*simt*/, double /*simdt*/, double /*mjd*/) {}

bool VESSEL2::clbkPlaybackEvent(double /*simt*/, double /*eventTime*/, const char* /*eventType*/,
                                const char* /*event*/)
{
    return false;
}

void VESSEL2::clbkVisualCreated(VISHANDLE /*visual*/, int /*refcount*/) {}
void VESSEL2::clbkVisualDestroyed(VISHANDLE /*visual*/, int /*refcount*/) {}
// The headless host draws no head-up display.
void VESSEL2::clbkDrawHUD(int /*mode*/, const HUDPAINTSPEC* /*hps*/, HDC /*hdc*/) {}
void VESSEL2::clbkRCSMode(int /*mode*/) {}
void VESSEL2::clbkADCtrlMode(DWORD /*mode*/) {}
void VESSEL2::clbkHUDMode(int /*mode*/) {}
void VESSEL2::clbkMFDMode(int /*mfd*/, int /*mode*/) {}
void VESSEL2::clbkNavMode(int /*mode*/, bool /*active*/) {}
void VESSEL2::clbkDockEvent(int /*port*/, OBJHANDLE /*mate*/) {}
void VESSEL2::clbkAnimate(double /*simt*/) {}

int VESSEL2::clbkConsumeDirectKey(char* /*keyState*/)
{
    return 0;
}

int VESSEL2::clbkConsumeBufferedKey(DWORD /*key*/, bool /*down*/, char* /*keyState*/)
{
    return 0;
}

bool VESSEL2::clbkLoadGenericCockpit()
{
    sim::lookForward(recordOf(this));
    return true;
}

bool VESSEL2::clbkLoadPanel(int /*id*/)
{
    return false;
}

bool VESSEL2::clbkPanelMouseEvent(int /*id*/, int /*event*/, int /*mx*/, int /*my*/)
{
    return false;
}

bool VESSEL2::clbkPanelRedrawEvent(int /*id*/, int /*event*/, SURFHANDLE /*surf*/)
{
    return false;
}

bool VESSEL2::clbkLoadVC(int /*id*/)
{
    return false;
}

bool VESSEL2::clbkVCMouseEvent(int /*id*/, int /*event*/, VECTOR3& /*p*/)
{
    return false;
}

bool VESSEL2::clbkVCRedrawEvent(int /*id*/, int /*event*/, SURFHANDLE /*surf*/)
{
    return false;
}
