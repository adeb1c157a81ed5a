// TetherWatch: a module of another add-on, built as such modules are, with the host's
// compiler conventions (clang in MSVC mode, lld-link), against nothing of the add-on but
// its kit: VeskarPayload.h and the import library Veskar.lib, beside the host's
// interface (the driver's host_interface.h, standing in for the host's SDK header) and
// the host's import library. The driver loads it beside Veskar.dll and calls:
//   opcPreStep                the user's manual's example (Doc/VeskarKit.md), word for word
//   tetherWatchRead(&angle)   -1 no tether, 0 no payload, 1 a payload (its angle [rad])
//   tetherWatchRelease()      -1 no tether, else releasePayload's answer (0 or 1), asked
//                             without looking for a payload first
// Built without a C runtime: no entry point, and the floating-point marker below.

#include "host_interface.h"

#include "VeskarPayload.h"

#define DLLCLBK extern "C" __declspec(dllexport)

extern "C" int _fltused = 0;

// ---- the user's manual's example

static double lastAngle = 0;  // the payload angle of the step before [rad]

// Once a time step: throws the payload as its angle falls through zero (the top of the swing).
DLLCLBK void opcPreStep(double simt, double simdt, double mjd)
{
    (void)simt, (void)simdt, (void)mjd;
    Veskar* tether = VeskarPayload::find();  // the first vessel of class "Veskar", or null
    if (!tether || !tether->hasPayload()) {  // look before you read or release
        lastAngle = 0;
        return;
    }
    const double angle = tether->getPayloadVVAngle();  // [rad], positive before the top
    if (lastAngle > 0 && angle <= 0)
        tether->releasePayload();  // false if the simulator refused; then try again next step
    lastAngle = angle;
}

// ---- for the driver

DLLCLBK int tetherWatchRead(double* angle)
{
    Veskar* tether = VeskarPayload::find();
    if (!tether)
        return -1;
    if (!tether->hasPayload())
        return 0;
    *angle = tether->getPayloadVVAngle();
    return 1;
}

DLLCLBK int tetherWatchRelease()
{
    Veskar* tether = VeskarPayload::find();
    return tether ? static_cast<int>(tether->releasePayload()) : -1;
}
