// Rocket truths for tests: the velocity a burn gives and the propellant it uses.
//
// Source: Tsiolkovsky's rocket equation and the thrust of a rocket of effective exhaust
// velocity c, F = mdot c (G. P. Sutton and O. Biblarz, Rocket Propulsion Elements, 9th ed.,
// 2017, Ch. 2 for F = mdot c, Ch. 4 for the rocket equation; also H. D. Curtis, Orbital
// Mechanics for Engineering Students, the chapter on rocket vehicle dynamics).
#pragma once

#include <cmath>

namespace testing_support::reference {

// Tsiolkovsky: dv = c ln(m0 / m1) [m/s] for a burn from mass m0 to m1 [kg] in free space
// with exhaust velocity c [m/s] (the host's vacuum specific impulse, given in m/s).
inline double rocketDeltaV(double exhaustVelocity, double massBefore, double massAfter)
{
    return exhaustVelocity * std::log(massBefore / massAfter);
}

// The propellant flow mdot = F / c [kg/s] of thrust F [N] at exhaust velocity c [m/s].
inline double propellantFlow(double thrust, double exhaustVelocity)
{
    return thrust / exhaustVelocity;
}

}  // namespace testing_support::reference
