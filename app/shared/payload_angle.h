// The tether's payload angle as the run report computes it from the host's state, on its
// own: the signed angle between the tether's direction (its docked whole's centre of
// gravity to the payload port) and the upward normal to the tether's velocity in its orbit
// plane; negative while the port is ahead of the centre along the velocity. [rad, -pi..pi]
// Positions [m] and the velocity [m/s] in the global frame.
#pragma once

#include <cstddef>

#include "host/vector.h"
#include "sim/core/host.h"

namespace app {

// The tether's class and the port its payload hangs at (the catcher's end), as its class
// is built.
inline constexpr const char* kTetherClass = "Veskar";
inline constexpr std::size_t kPayloadPort = 4;

double payloadAngle(const VECTOR3& tetherPosGlobal, const VECTOR3& tetherVelGlobal, const VECTOR3& portPosGlobal,
                    const VECTOR3& cgPosGlobal);

// The first vessel of class "Veskar", and its payload port (4); null when there is none.
struct TetherView {
    sim::VesselRecord* tether = nullptr;
    HostDock* payloadPort = nullptr;
};
TetherView findTether(sim::Host& host);

// The angle now, while a payload is docked; NaN otherwise.
double currentPayloadAngle(sim::Host& host, const TetherView& view);

}  // namespace app
