// What moves as one body: a vessel alone, or a docked whole (the vessels joined through
// their ports, a superstructure). The host publishes one record of each after the motion
// of every step (Host::bodies, Host::bodyOf), and every part of the host and the program
// that needs a body's mass, centre of gravity, spin or orbit reads it there.
#pragma once

#include <span>
#include <vector>

#include "host/vector.h"

namespace sim {

class VesselRecord;

// The osculating orbit of a centre of gravity about the Earth.
struct Orbit {
    bool bound = true;               // a closed orbit (an ellipse)
    double periapsisAltitude = 0.0;  // above the Earth's mean radius [m]
    double apoapsisAltitude = 0.0;   // [m]; infinite for an open orbit
    double eccentricity = 0.0;       // [-]
    double semiMajorAxis = 0.0;      // [m]; negative for a hyperbola, infinite for a parabola
    double period = 0.0;             // [s]; infinite for an open orbit
};

// The orbit through a global position [m] and velocity [m/s] (relative to the Earth).
Orbit orbitThrough(const VECTOR3& posGlobal, const VECTOR3& velGlobal);

// The positions [m, global frame] of `points` + 1 states evenly spaced in time along the
// two-body path through (posGlobal, velGlobal), from that state on: over one period of a
// closed orbit, over two hours of an open one. For pictures of orbits.
std::vector<VECTOR3> orbitPath(const VECTOR3& posGlobal, const VECTOR3& velGlobal, int points);

// The Earth's mean radius [m], which altitudes are measured from.
double earthMeanRadius();
// The Earth's gravitational parameter GM [m^3/s^2].
double earthGravitationalParameter();

class Body {
public:
    std::span<VesselRecord* const> members;  // root first; one vessel when it is alone
    double mass = 0.0;                       // [kg]
    VECTOR3 cgPosGlobal{};                   // centre of gravity, global frame [m]
    VECTOR3 cgVelGlobal{};                   // its velocity [m/s]
    VECTOR3 omegaGlobal{};                   // angular velocity, global frame [rad/s]

    bool docked() const { return members.size() > 1; }
    // The orbit of the centre of gravity: worked out at the first asking after the body was
    // measured, so that a step pays for no orbit nobody reads.
    const Orbit& orbit() const
    {
        if (!orbitKnown_)
            orbit_ = orbitThrough(cgPosGlobal, cgVelGlobal), orbitKnown_ = true;
        return orbit_;
    }
    // The body's figures have changed: its orbit is worked out afresh when next asked for.
    void forgetOrbit() { orbitKnown_ = false; }

private:
    mutable Orbit orbit_;
    mutable bool orbitKnown_ = false;
};

}  // namespace sim
