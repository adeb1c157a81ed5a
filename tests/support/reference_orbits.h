// Two-body truths for tests, about the Earth (the host's gravitational parameter,
// sim/physics/earth.h), written out independently of the host's orbit code: a test that
// compares the host's motion with these does not check the code with itself.
//
// Source: H. D. Curtis, Orbital Mechanics for Engineering Students (3rd ed., 2014),
// Ch. 2 (circular orbits, the energy and angular momentum of an orbit) and Ch. 3
// (Kepler's equation in universal variables, Algorithms 3.3 and 3.4).
#pragma once

#include "host/vector.h"

namespace testing_support::reference {

// The speed of a circular orbit of radius r [m]: v = sqrt(mu / r) [m/s] (Curtis, Ch. 2,
// circular orbits).
double circularSpeed(double r);

// The mean motion n = sqrt(mu / a^3) [rad/s] of an orbit of semi-major axis a [m]
// (Curtis, Ch. 3), which is the angular rate of a circular orbit of radius a.
double meanMotion(double a);

// The period T = 2 pi sqrt(a^3 / mu) [s] of an orbit of semi-major axis a [m] (Curtis,
// Ch. 2, Kepler's third law).
double orbitPeriod(double a);

// The apoapsis radius [m] of the orbit whose periapsis is at radius rp [m], speed vp
// [m/s]: energy v^2/2 - mu/r and angular momentum r v (perpendicular there) are the same
// at both apsides, which gives ra = rp^2 vp^2 / (2 mu - rp vp^2) (Curtis, Ch. 2).
// Only for a bound orbit (rp vp^2 < 2 mu).
double apoapsisFromPeriapsis(double rp, double vp);

// The state after t [s] of unperturbed two-body motion from (pos, vel) [m, m/s]: the
// universal Kepler's equation solved for the universal anomaly by Newton's method
// (Curtis, Algorithm 3.3, with the Stumpff functions C and S), then the Lagrange
// coefficients f, g and their rates (Curtis, Algorithm 3.4). Holds for every kind of
// orbit, and shares nothing with the host's propagation by the eccentric anomaly.
struct TwoBodyState {
    VECTOR3 pos{};  // [m]
    VECTOR3 vel{};  // [m/s]
};
TwoBodyState propagateTwoBody(const VECTOR3& pos, const VECTOR3& vel, double t);

}  // namespace testing_support::reference
