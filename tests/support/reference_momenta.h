// The totals that an internal event (ports joining or parting) keeps: linear momentum and
// angular momentum about the joint centre of gravity, and the kinetic energy, which an
// inelastic join can only lower.
//
// Source: H. Goldstein, C. Poole and J. Safko, Classical Mechanics (3rd ed., 2002), Ch. 1
// (a system's momentum, and its angular momentum as that of the centre of mass plus that
// about it) and Ch. 5 (a rigid body's angular momentum I w and rotational energy
// w . I w / 2).
#pragma once

#include <span>

#include "host/vector.h"
#include "tests/support/reference_inertia.h"

namespace testing_support::reference {

// A rigid body's mass and motion.
struct MovingBody {
    double mass = 0.0;           // [kg]
    VECTOR3 posGlobal{};         // centre of gravity [m]
    VECTOR3 velGlobal{};         // [m/s]
    Tensor3 rotBodyToGlobal{};   // body frame -> global frame
    Tensor3 inertiaBody{};       // about its centre of gravity, body frame [kg m^2]
    VECTOR3 omegaBody{};         // angular velocity, body frame [rad/s]
};

struct Momenta {
    double mass = 0.0;                // [kg]
    VECTOR3 cgPosGlobal{};            // the joint centre of gravity [m]
    VECTOR3 momentumGlobal{};         // sum m v [kg m/s]
    VECTOR3 angularMomentumGlobal{};  // about cgPosGlobal: sum R I w + m (p - cg) x v [kg m^2/s]
    double kineticEnergy = 0.0;       // sum m v.v / 2 + w . I w / 2 [J]
};

Momenta momentaOf(std::span<const MovingBody> bodies);

}  // namespace testing_support::reference
