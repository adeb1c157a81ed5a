// Attitude truths for tests: a torque-free body's precession, the gravity-gradient torque,
// the libration it drives and the period of a finite swing.
//
// Sources: H. Goldstein, C. Poole and J. Safko, Classical Mechanics (3rd ed., 2002), Ch. 5
// (the torque-free symmetrical body); P. C. Hughes, Spacecraft Attitude Dynamics (1986),
// the gravity-gradient torque on a body small against its orbit radius, and the
// linearised pitch equation of a gravity-gradient-stabilised body in a circular orbit
// (also B. Wie, Space Vehicle Dynamics and Control, 1998, gravity-gradient
// stabilisation); L. D. Landau and
// E. M. Lifshitz, Mechanics (3rd ed.), section 11, problem 1 (the pendulum's period) with
// the complete elliptic integral by the arithmetic-geometric mean (M. Abramowitz and
// I. A. Stegun, Handbook of Mathematical Functions, 17.6).
#pragma once

#include "host/vector.h"
#include "tests/support/reference_inertia.h"

namespace testing_support::reference {

// The angular velocity [rad/s, body frame] after t [s] of a torque-free axisymmetric body,
// moments A about its x and y axes and C about z [kg m^2], that started with (wt, 0, w3):
// Euler's equations keep w3 and turn (w1, w2) at lambda = (C - A) w3 / A,
// w = (wt cos lambda t, wt sin lambda t, w3) (Goldstein, Poole and Safko, Classical
// Mechanics, 3rd ed., Ch. 5, force-free motion of a symmetrical rigid body).
VECTOR3 freePrecessionRate(double A, double C, double wt, double w3, double t);

// The gravity-gradient torque [N m, body frame] on a body of inertia I [kg m^2, body frame]
// whose frame R maps into the global one, at posGlobal [m] from the Earth's centre:
// T = (3 mu / r^3) rhat x (I rhat), rhat = R^T posGlobal / r the body-frame direction
// away from the Earth (Hughes), written out component by component.
VECTOR3 gravityGradientTorque(const Tensor3& I, const Tensor3& rotBodyToGlobal, const VECTOR3& posGlobal);

// The small-swing period [s] of the pitch libration in a circular orbit of mean motion n
// [rad/s], A, B, C the principal moments about the local vertical, the flight direction
// and the orbit normal (the pitch is stable for B > A): the linearised pitch equation
// C theta'' + 3 n^2 (B - A) theta = 0 gives T = 2 pi / (n sqrt(3 (B - A) / C))
// (Hughes; Wie). A slender body (A << B = C) swings at T_orbit / sqrt(3).
double pitchLibrationPeriod(double meanMotion, double A, double B, double C);

// The period of a pendulum swinging to `amplitude` [rad] over its small-swing period:
// (2 / pi) K(sin(amplitude / 2)), K the complete elliptic integral of the first kind
// (Landau and Lifshitz); 1 + amplitude^2 / 16 + ... The pitch equation in full,
// C theta'' + (3/2) n^2 (B - A) sin 2 theta = 0, is a pendulum in 2 theta.
double pendulumPeriodFactor(double amplitude);

}  // namespace testing_support::reference
