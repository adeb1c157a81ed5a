// A run's parameters set onto a host that has just loaded the sweep's scenario, before its
// first step. A change to a vessel of a docked whole moves the whole as one rigid body (its
// members keep their places and velocities relative to each other, as the scenario joined
// them), so that the scenario stays one the host could have loaded:
//
//   VESSEL.mass      the vessel's empty mass [kg]
//   VESSEL.altitude  the whole's centre of gravity put on a circular orbit of this altitude
//                    [km], in the plane of its orbit and at its place along it
//   VESSEL.swing     the whole turned about its spin axis through its centre of gravity [deg],
//                    positive in the sense of the spin
//   VESSEL.spin      the whole's angular speed about its spin axis [deg/s]
//
// in that order whatever order the sweep lists them (so a swing or a spin is about the
// centre of gravity of the changed masses). `step` is no change of the state.
#pragma once

#include <filesystem>
#include <vector>

#include "app/sweep/plan.h"
#include "sim/core/host.h"

namespace app::sweep {

// Sets `values` (one per parameter of `plan`) onto `host`. Throws std::runtime_error
// naming the vessel when a change cannot be made (a whole without spin or orbit, a member
// put below the ground).
void applyValues(sim::Host& host, const Plan& plan, const std::vector<double>& values);

// Loads the plan's scenario once and checks the parameters against it: every vessel named
// is in it, a spin or swing is of a whole that spins, an altitude of one that has an orbit
// plane, no quantity set twice on one whole. Throws sim::InputError naming `sweepFile` and
// the JSON path, or the scenario's file and line when it does not load.
void checkPlan(const std::filesystem::path& root, const Plan& plan, const std::filesystem::path& sweepFile);

}  // namespace app::sweep
