// Joining and separating docking ports (finding the ports that meet: capture_search.h).
//
// Joining aligns the two ports (approach directions opposite, rotation references
// parallel, positions equal) by moving the lighter side's superstructure, then gives the
// joined whole the motion of one rigid body with the total linear and angular momentum
// of its parts. Separating leaves each part with the velocity its own centre of gravity
// had in the rotating whole, plus a separation speed along the port axis shared in
// inverse proportion to the parts' masses (momentum is conserved).
#pragma once

#include "sim/records/vessel_record.h"
#include "sim/physics/superstructure.h"

namespace sim {

struct DockingOptions {
    double separationSpeed = 0.2;  // relative speed of the parts after undocking [m/s]
    double captureDistance = 0.1;  // free ports this close are joined [m]
    double suppressTime = 1.0;     // after a separation the same pair is not re-joined [s]
};

// Joins two free ports of vessels in different superstructures and tells both modules
// (clbkDockEvent). False when either port is taken or both are in one superstructure.
bool attachPorts(HostDock& a, HostDock& b);
// Separates a docked port from its mate and tells both modules. False if it was free.
// `separationSpeed` [m/s] is added between the parts along the port's approach direction.
bool detachPorts(HostDock& port, double separationSpeed = 0.0);

}  // namespace sim
