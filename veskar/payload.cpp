// Payload interface: whether a payload hangs at the catcher, its angle, and its release.

#include <algorithm>
#include <cmath>

#include "veskar/constants.h"
#include "veskar/payload_side.h"
#include "veskar/veskar.h"

namespace {

// Arc cosine of a dot product of unit vectors, kept within -1..1 against rounding.
double clampedAcos(double c)
{
    return std::acos(std::clamp(c, -1.0, 1.0));
}

}  // namespace

bool Veskar::hasPayload()
{
    return DockingStatus(payloadDock) != 0;
}

bool Veskar::releasePayload()
{
    return Undock(payloadDock, nullptr);
}

double Veskar::getPayloadVVAngle()
{
    // Version 2 and no lists asked for (flag 0): the host reads these two and writes every
    // other field, to the record's end.
    VESSELSTATUS2 status;
    status.version = 2;
    status.flag = 0;
    GetStatusEx(&status);
    // The orbit's directions need only the status record: worked out as soon as it is read,
    // so that their chain of roots and divisions runs while the host answers the calls below.
    const VECTOR3 velDirGlobal = unit(status.rvel);
    const VECTOR3 posDirGlobal = unit(status.rpos);
    // The upward normal: in the orbit plane, square to the velocity, away from the Earth.
    const VECTOR3 upDirGlobal = unit(crossp(unit(crossp(velDirGlobal, posDirGlobal)), velDirGlobal));

    VECTOR3 portPosLocal{}, portDirLocal{}, portRotLocal{};
    GetDockParams(GetDockHandle(payloadDock), portPosLocal, portDirLocal, portRotLocal);

    VECTOR3 portPosGlobal{};
    Local2Global(portPosLocal, portPosGlobal);
    // Without a superstructure: the vessel's own centre of gravity, its frame's origin,
    // whatever the host left in the vector.
    VECTOR3 cgLocal{0.0, 0.0, 0.0};
    if (!GetSuperstructureCG(cgLocal))
        cgLocal = {0.0, 0.0, 0.0};
    VECTOR3 cgPosGlobal{};
    Local2Global(cgLocal, cgPosGlobal);
    // From the centre of gravity towards the payload port.
    const VECTOR3 portDirFromCgGlobal = unit(portPosGlobal - cgPosGlobal);

    const double a1 = clampedAcos(dotp(portDirFromCgGlobal, upDirGlobal));
    // Negative while the port is ahead: while a2 = arccos(portDirFromCgGlobal .
    // velDirGlobal) is less than kPi / 2, which portAhead decides from the dot product itself.
    return veskar::portAhead(dotp(portDirFromCgGlobal, velDirGlobal)) ? -a1 : a1;
}
