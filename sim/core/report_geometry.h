// What the program's reports ask of the host's state beside its bodies (body.h): how high
// a point is, and where a centre of gravity goes on along its orbit.
#pragma once

#include "host/vector.h"

namespace sim {

// The altitude of a global position above the Earth's mean radius [m].
double altitudeOf(const VECTOR3& posGlobal);

struct OrbitState {
    VECTOR3 posGlobal{};  // [m]
    VECTOR3 velGlobal{};  // [m/s]
};
// The state `dt` seconds [s] on along the two-body motion through (posGlobal, velGlobal):
// by Kepler's equation on a closed orbit; on an open one a straight line at the velocity,
// near enough for minutes of it in a picture.
OrbitState orbitStateAfter(const VECTOR3& posGlobal, const VECTOR3& velGlobal, double dt);

}  // namespace sim
