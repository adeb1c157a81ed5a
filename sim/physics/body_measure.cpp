// The bodies' figures: their orbits, the orbit's path for pictures, and measuring a body.
#include "sim/physics/body_measure.h"

#include "sim/records/vessel_record.h"
#include "sim/physics/composite.h"
#include "sim/physics/earth.h"
#include "sim/physics/orbit.h"
#include "sim/physics/propagator.h"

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

namespace {

// How fast a docked whole's centre of gravity moves through it while its members burn
// propellant [m/s, global frame]: the centre is the members' mass-weighted mean
// position, and a member losing mass at mdot_i moves it by mdot_i (p_i - cg) / M. The
// members themselves move with the momentum-weighted velocity; the centre's velocity is
// that plus this rate, so that the reported position and velocity stay one pair (whose
// derivative is the other) through a burn. Zero when nothing burns.
VECTOR3 cgShiftRate(std::span<VesselRecord* const> members, double mass, const VECTOR3& cgPosGlobal)
{
    VECTOR3 rate{0.0, 0.0, 0.0};
    if (mass <= 0.0)
        return rate;
    for (const VesselRecord* v : members) {
        if (const double flow = propellantFlow(*v); flow > 0.0)  // [kg/s]
            rate -= (v->state().posGlobal - cgPosGlobal) * (flow / mass);
    }
    return rate;
}

}  // namespace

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
        b.cgVelGlobal = scratch.cgVelGlobal + cgShiftRate(b.members, b.mass, b.cgPosGlobal);
    }
    b.forgetOrbit();
}

double earthMeanRadius()
{
    return earth::radius;
}

double earthGravitationalParameter()
{
    return earth::mu;
}

}  // namespace sim
