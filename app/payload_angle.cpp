/*
 * Measures the angle of the tether's docked payload. payloadAngle compares the line from the
 * superstructure's centre of gravity to the payload port with the direction at right angles to the
 * tether's velocity in the plane of its position and velocity, and gives that angle a sign;
 * findTether and currentPayloadAngle find the tether and its port in the host.
 */
#include "app/payload_angle.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "sim/physics/docking.h"

namespace app {

double payloadAngle(const VECTOR3& tetherPos, const VECTOR3& tetherVel, const VECTOR3& portPos,
                    const VECTOR3& superstructureCg)
{
    const VECTOR3 along = unit(portPos - superstructureCg);
    const VECTOR3 v = unit(tetherVel);
    // v×r is normal to the orbit plane; crossing it with v again gives the in-plane perpendicular
    // to v, on the side of the position vector.
    const VECTOR3 up = unit(crossp(unit(crossp(v, unit(tetherPos))), v));
    // The clamp keeps rounding just past ±1 from making acos return NaN; a1 lies in [0, π].
    const double a1 = std::acos(std::clamp(dotp(along, up), -1.0, 1.0));
    // Negative when the port leans forward along the velocity.
    const bool ahead = dotp(along, v) > 0.0;
    return ahead ? -a1 : a1;
}

TetherView findTether(sim::Host& host)
{
    for (std::size_t i = 0; i < host.vesselCount(); ++i) {
        sim::VesselRecord* v = host.vesselAt(i);
        // The first vessel of the tether class with enough ports to hold kPayloadPort wins; none
        // gives an empty view.
        if (v->className() == kTetherClass && v->docks.size() > kPayloadPort)
            return {v, v->docks[kPayloadPort].get()};
    }
    return {};
}

double currentPayloadAngle(sim::Host& host, const TetherView& view)
{
    // NaN when there is no tether or nothing is docked at the payload port.
    if (!view.tether || !view.payloadPort->mate)
        return std::numeric_limits<double>::quiet_NaN();
    return payloadAngle(view.tether->state().posGlobal, view.tether->state().velGlobal, sim::portGlobalPos(*view.payloadPort),
                        host.bodyOf(*view.tether).cgPosGlobal);
}

}  // namespace app
