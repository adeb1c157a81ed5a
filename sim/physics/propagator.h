// Moves every free vessel and every superstructure through one time step: gravity,
// thrust with propellant flow, rigid-body rotation with the gravity-gradient torque.
// Vessels whose centre of gravity lies below Earth's mean surface are not in flight and
// stay where they are (the host has no surface contact model).
#pragma once

#include <vector>

#include "sim/physics/composite.h"
#include "sim/physics/rigid_body.h"
#include "sim/physics/superstructure.h"

namespace sim {

struct PhysicsOptions {
    bool gravityGradient = true;  // gravity-gradient torque on every body
};

class Propagator {
public:
    // Advances every vessel of `vessels` by dt [s]: each superstructure as one body, rooted
    // at its first member in `vessels`, the superstructures in that order.
    void step(VesselList vessels, double dt, const PhysicsOptions& options);

private:
    void stepGroup(const std::vector<VesselRecord*>& group, double dt, const PhysicsOptions& options);
    // Thrust loads of the current group; the time [s] until the first tank in use runs
    // dry (infinity when none does).
    double thrustLoads(BodyLoads& loads) const;
    void burn(double h);
    void writeBack(const BodyState& s);

    SuperstructureWalk walk_;  // scratch, kept to avoid allocation per step
    Composite composite_;
};

}  // namespace sim
