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
    const VECTOR3 RVelRef = unit(status.rvel);
    const VECTOR3 RPosRef = unit(status.rpos);
    const VECTOR3 H = unit(crossp(unit(crossp(RVelRef, RPosRef)), RVelRef));

    VECTOR3 dockPos{}, dockDir{}, dockRot{};
    GetDockParams(GetDockHandle(payloadDock), dockPos, dockDir, dockRot);

    VECTOR3 VesselRef{};
    Local2Global(dockPos, VesselRef);
    // Without a superstructure: the vessel's own centre of gravity, its frame's origin,
    // whatever the host left in the vector.
    VECTOR3 VesselPos{0.0, 0.0, 0.0};
    if (!GetSuperstructureCG(VesselPos))
        VesselPos = {0.0, 0.0, 0.0};
    Local2Global(VesselPos, VesselPos);
    VesselRef = unit(VesselRef - VesselPos);

    const double a1 = clampedAcos(dotp(VesselRef, H));
    // Negative while the port is ahead: while a2 = arccos(VesselRef . RVelRef) is less
    // than kPi / 2, which portAhead decides from the dot product itself.
    return veskar::portAhead(dotp(VesselRef, RVelRef)) ? -a1 : a1;
}
