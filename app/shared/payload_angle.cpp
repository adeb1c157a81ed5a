/*
 * Computes the payload angle from global vectors and finds the tether in the host so that the
 * angle can be read at any time. currentPayloadAngle combines the tether's state, its port's
 * position and its docked whole's centre of gravity.
 */
#include "app/shared/payload_angle.h"

#include <algorithm>
#include <cmath>
#include <limits>


namespace app {

double payloadAngle(const VECTOR3& tetherPosGlobal, const VECTOR3& tetherVelGlobal, const VECTOR3& portPosGlobal,
                    const VECTOR3& cgPosGlobal)
{
    const VECTOR3 alongGlobal = unit(portPosGlobal - cgPosGlobal);  // unit vectors from here on
    const VECTOR3 velDirGlobal = unit(tetherVelGlobal);
    // v × r̂ is the orbit normal. Crossing that normal with v gives the in-plane direction
    // perpendicular to the velocity, on the outward side.
    const VECTOR3 upGlobal = unit(crossp(unit(crossp(velDirGlobal, unit(tetherPosGlobal))), velDirGlobal));
    // The clamp stops rounding just past ±1 from making acos NaN. a1 lies in 0..pi.
    const double a1 = std::acos(std::clamp(dotp(alongGlobal, upGlobal), -1.0, 1.0));
    const bool ahead = dotp(alongGlobal, velDirGlobal) > 0.0;
    return ahead ? -a1 : a1;
}

TetherView findTether(sim::Host& host)
{
    for (std::size_t i = 0; i < host.vesselCount(); ++i) {
        sim::VesselRecord* v = host.vesselAt(i);
        if (v->className() == kTetherClass && v->docks.size() > kPayloadPort)
            return {v, v->docks[kPayloadPort].get()};
    }
    return {};
}

double currentPayloadAngle(sim::Host& host, const TetherView& view)
{
    if (!view.tether || !view.payloadPort->mate)
        return std::numeric_limits<double>::quiet_NaN();
    return payloadAngle(view.tether->state().posGlobal, view.tether->state().velGlobal, sim::portPosGlobal(*view.payloadPort),
                        host.bodyOf(*view.tether).cgPosGlobal);
}

}  // namespace app
