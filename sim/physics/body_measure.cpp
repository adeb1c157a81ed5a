// The bodies' figures: their orbits, the orbit's path for pictures, and measuring a body.
#include "sim/physics/body_measure.h"

#include "sim/records/vessel_record.h"
#include "sim/physics/composite.h"
#include "sim/physics/earth.h"
#include "sim/physics/orbit.h"

namespace sim {

Orbit orbitThrough(const VECTOR3& posGlobal, const VECTOR3& velGlobal)
{
    const OrbitElements o = orbitOf(posGlobal, velGlobal);
    Orbit out;
    out.bound = o.bound();
    out.periapsisAltitude = o.periapsis - earth::radius;
    out.apoapsisAltitude = o.apoapsis - earth::radius;
    out.eccentricity = o.eccentricity;
    out.semiMajorAxis = o.semiMajorAxis;
    out.period = o.period;
    return out;
}

std::vector<VECTOR3> orbitPath(const VECTOR3& posGlobal, const VECTOR3& velGlobal, int points)
{
    constexpr int kSubsteps = 20;  // Euler steps between two points of an open path
    const OrbitElements o = orbitOf(posGlobal, velGlobal);
    std::vector<VECTOR3> path;
    if (points < 1)
        return path;
    path.reserve(static_cast<std::size_t>(points) + 1);
    VECTOR3 p = posGlobal, v = velGlobal;
    const double span = o.bound() ? o.period : 7200.0;  // [s]
    const double h = span / points / kSubsteps;         // [s]
    for (int i = 0; i <= points; ++i) {
        if (o.bound()) {
            keplerPropagate(posGlobal, velGlobal, span * i / points, p, v);
        } else if (i > 0) {  // semi-implicit Euler: plenty for a picture
            for (int k = 0; k < kSubsteps; ++k) {
                const double r = length(p);
                v += p * (-earth::mu / (r * r * r)) * h;
                p += v * h;
            }
        }
        path.push_back(p);
    }
    return path;
}

void measureBody(Body& b, Composite& scratch)
{
    const VesselRecord& root = *b.members.front();
    b.omegaGlobal = root.state().rotBodyToGlobal * root.state().omegaBody;
    if (b.members.size() == 1) {
        b.mass = root.mass();
        b.cgPosGlobal = root.state().posGlobal;
        b.cgVelGlobal = root.state().velGlobal;
    } else {
        scratch.buildMassProperties(b.members);
        b.mass = scratch.mass;
        b.cgPosGlobal = scratch.cgPosGlobal;
        b.cgVelGlobal = scratch.cgVelGlobal;
    }
    b.forgetOrbit();
}

double earthMeanRadius()
{
    return earth::radius;
}

}  // namespace sim
