/*
 * Integrates one rigid body's position, velocity, attitude, spin and mass in Earth's point-mass
 * gravity, with the loads held fixed over the step. bodyRate turns a state into its time
 * derivative, and advanced moves a state linearly along such a derivative. rk4Step samples the
 * rate four times (at the start, twice at the midpoint and once at the end) and combines the
 * samples with weights 1, 2, 2, 1 over six. The factor mu / r^3 is computed once per rate and
 * shared by the gravity and the gravity-gradient torque.
 */
#include "sim/physics/rigid_body.h"

#include "sim/physics/earth.h"

namespace sim {

namespace {

// The torque with r = |posGlobal| [m] and mu / r^3 [1/s^2] given, as a rate shares them
// with the gravity.
VECTOR3 gravityGradientTorque(const Mat3& I, const Mat3& rotBodyToGlobal, const VECTOR3& posGlobal, double r,
                              double muOverR3)
{
    // rhat is the unit direction of the centre of gravity from the Earth's centre, taken into the
    // body frame through the transpose of the body-to-global rotation.
    const VECTOR3 rhat = rotBodyToGlobal.tmul(posGlobal / r);
    return (3.0 * muOverR3) * crossp(rhat, I * rhat);
}

}  // namespace

VECTOR3 gravityGradientTorque(const Mat3& I, const Mat3& rotBodyToGlobal, const VECTOR3& posGlobal)
{
    const double r = length(posGlobal);
    return gravityGradientTorque(I, rotBodyToGlobal, posGlobal, r, earth::mu / (r * r * r));
}

BodyRate bodyRate(const BodyState& s, const BodyLoads& loads)
{
    BodyRate d{};
    d.dpos = s.velGlobal;
    const double r = length(s.posGlobal);
    const double muOverR3 = earth::mu / (r * r * r);
    d.dvel = s.posGlobal * -muOverR3;
    const Mat3 R = toMatrix(s.qBodyToGlobal);
    // The thrust is given in the body frame, so it is rotated to global before dividing by the
    // mass; a body of zero mass gets no thrust acceleration rather than a division by zero.
    if (s.mass > 0.0 && (loads.force.x != 0.0 || loads.force.y != 0.0 || loads.force.z != 0.0))
        d.dvel += R * (loads.force / s.mass);  // thrust; most bodies coast
    d.dq = quatRate(s.qBodyToGlobal, s.omegaBody);
    if (loads.rotates) {
        VECTOR3 torque = loads.torque;
        if (loads.gravityGradient)
            torque += gravityGradientTorque(loads.inertia, R, s.posGlobal, r, muOverR3);
        d.domega = loads.inertiaInverse * (torque - crossp(s.omegaBody, loads.inertia * s.omegaBody));
    } else {
        d.domega = {0.0, 0.0, 0.0};
    }
    d.dmass = -loads.massRate;
    return d;
}

namespace {
BodyState advanced(const BodyState& s, const BodyRate& d, double h)
{
    // The intermediate quaternion is not renormalised; only the final result of rk4Step is.
    return {s.posGlobal + d.dpos * h, s.velGlobal + d.dvel * h, s.qBodyToGlobal + d.dq * h, s.omegaBody + d.domega * h, s.mass + d.dmass * h};
}
}  // namespace

BodyState rk4Step(const BodyState& s, const BodyLoads& loads, double h)
{
    const BodyRate k1 = bodyRate(s, loads);
    const BodyRate k2 = bodyRate(advanced(s, k1, h / 2), loads);
    const BodyRate k3 = bodyRate(advanced(s, k2, h / 2), loads);
    const BodyRate k4 = bodyRate(advanced(s, k3, h), loads);
    BodyState out;
    out.posGlobal = s.posGlobal + (k1.dpos + 2.0 * k2.dpos + 2.0 * k3.dpos + k4.dpos) * (h / 6);
    out.velGlobal = s.velGlobal + (k1.dvel + 2.0 * k2.dvel + 2.0 * k3.dvel + k4.dvel) * (h / 6);
    out.qBodyToGlobal = (s.qBodyToGlobal + (k1.dq + k2.dq * 2.0 + k3.dq * 2.0 + k4.dq) * (h / 6)).normalised();
    out.omegaBody = s.omegaBody + (k1.domega + 2.0 * k2.domega + 2.0 * k3.domega + k4.domega) * (h / 6);
    out.mass = s.mass + (k1.dmass + 2 * k2.dmass + 2 * k3.dmass + k4.dmass) * (h / 6);
    return out;
}

}  // namespace sim
