// The payload angle of the tether vessel, worked out by the driver from what its fake host
// hands the module, and state vectors that give a chosen angle.
#pragma once

#include "fake_host.h"

namespace payload {

constexpr UINT kPort = 4;  // the catcher's port, where the payload hangs

// The tether's vessel-to-global mapping: a cyclic permutation of the axes (global x, y,
// z = local z, x, y) and a position, so that Local2Global is exact and not the identity.
void placeVessel(fake::Vessel& v);

// A point of the vessel frame in the global frame, as the fake host maps it.
VECTOR3 toGlobal(const fake::Vessel& v, const VECTOR3& local);

// The signed angle [rad] between the tether (superstructure centre of gravity to the
// payload port, global frame) and the upward normal to the velocity in the orbit plane;
// negative while the port is ahead along the velocity.
double expectedAngle(const fake::Vessel& v);

// Sets the vessel's position and velocity so that the payload angle is atan2(s, c): the
// upward normal is c * tether + s * e (e perpendicular to the tether), the velocity
// -s * tether + c * e. Needs the payload port and the superstructure centre of gravity.
void aimAngle(fake::Vessel& v, double c, double s);

}  // namespace payload
