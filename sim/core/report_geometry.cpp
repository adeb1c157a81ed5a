/*
 * Answers report questions from a global position and velocity, using the Earth's mean radius and
 * two-body orbit functions.
 */
#include "sim/core/report_geometry.h"

#include "sim/physics/earth.h"
#include "sim/physics/orbit.h"

namespace sim {

double altitudeOf(const VECTOR3& posGlobal)
{
    return length(posGlobal) - earth::radius;
}

OrbitState orbitStateAfter(const VECTOR3& posGlobal, const VECTOR3& velGlobal, double dt)
{
    // The straight-line guess, kept as is when the orbit is unbound.
    OrbitState after{posGlobal + velGlobal * dt, velGlobal};
    if (orbitOf(posGlobal, velGlobal).bound())
        keplerPropagate(posGlobal, velGlobal, dt, after.posGlobal, after.velGlobal);
    return after;
}

}  // namespace sim
