// Moves every free vessel and every superstructure through one time step: gravity,
// thrust with propellant flow, rigid-body rotation with the gravity-gradient torque.
// Vessels whose centre of gravity lies below Earth's mean surface are not in flight and
// stay where they are (the host has no surface contact model).
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "sim/records/body.h"
#include "sim/physics/composite.h"
#include "sim/physics/rigid_body.h"

namespace sim {

struct PhysicsOptions {
    bool gravityGradient = true;  // gravity-gradient torque on every body
};

// Propellant flow of a thruster at its level [kg/s]; its thrust [N] in `thrust`. None
// from an empty tank.
double flowOf(const HostThruster& t, double& thrust);
// The flow of all of a vessel's thrusters now [kg/s]: the rate its mass falls at.
double propellantFlow(const VesselRecord& vessel);

class Propagator {
public:
    // Advances every vessel of `bodies` (the host's body list) by dt [s], body by body in
    // that order, each rooted at its first member, and measures each body afresh from the
    // states it wrote (measureBody), while they are at hand.
    void step(std::span<Body> bodies, double dt, const PhysicsOptions& options);

private:
    // A docked body as the last step left it: its mass properties, which stay as they are
    // until something docks, undocks, burns or is moved from outside, and its state. Taken
    // up again when every member is still the same and unchanged since this step wrote it
    // (its generation is the one the step left); otherwise built afresh from the members'
    // states.
    struct HeldBody {
        bool valid = false;                   // false: build the body afresh
        Composite composite;                  // its members, their masses as built
        std::vector<std::uint64_t> written;   // the members' generations as the last step left them
        Mat3 inertiaInverse = zeroMatrix();
        bool rotates = false;
        BodyState body;
        std::uint64_t step = 0;  // the last step it took part in
        bool holds(std::span<VesselRecord* const> group) const;
        // After the step: `built` when the body was built afresh for it, else taken up.
        void keep(const Composite& c, const BodyLoads& loads, const BodyState& s, bool built);
    };

    void stepGroup(std::span<VesselRecord* const> group, double dt, const PhysicsOptions& options);
    // Thrust loads of body `c`; the time [s] until the first tank in use runs dry
    // (infinity when none does).
    static double thrustLoads(const Composite& c, BodyLoads& loads);
    static void burn(const Composite& c, double h);
    static void writeBack(const Composite& c, const BodyState& s);

    Composite composite_;  // scratch for a body built afresh
    std::unordered_map<const VesselRecord*, HeldBody> held_;  // by root; docked bodies only
    std::uint64_t steps_ = 0;
};

}  // namespace sim
