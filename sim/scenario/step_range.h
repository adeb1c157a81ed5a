// The fixed time steps a scenario may be run with, for `run` and `interactive` alike.
//
// 1 ms to 10 s. Below 1 ms a 600 s run takes more than 600000 steps for nothing the
// physics would gain; above 10 s a low orbit turns more than 0.65 degrees in a step and
// docking ports, caught when they meet at a step's end, pass through each other unseen.
// Within the range a scenario may still ask for less (stepProblem): a spinning vessel's
// attitude, and with it the payload angle, is sampled once a step, and a burn set for a
// time between two steps starts late.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "sim/scenario/scenario.h"

namespace sim {

class Host;

inline constexpr double kMinStep = 1e-3;  // [s]
inline constexpr double kMaxStep = 10.0;  // [s]
// The most a vessel may turn in one step [deg]. The release comes in the step before the
// payload angle falls through zero, so it is off the top of the swing by up to one step's
// turn; 1 degree loses at most 1 - cos(1 deg) = 0.015 % of the throw. With the shortest
// step this allows spins up to 1000 deg/s, the most a scenario may give (VROT).
inline constexpr double kMaxTurnPerStep = 1.0;
// The most the orbit may turn between a burn's time and the step it starts in [deg]: a
// burn aimed along the velocity at its time is that much off when it starts later.
inline constexpr double kMaxBurnDelayTurn = 0.1;

// Throws std::invalid_argument saying the range when `step` [s] is outside it.
void checkStep(double step);

// Why `step` cannot resolve the vessels' spins in `host` as they are now, or a burn among
// `pending` (a `thrust` to a level above 0, whose time is after the host's time now and
// is met at the first step at or after it); "" when it can. The file and line are those
// of the vessel's block or of the action.
struct StepProblem {
    std::string text;
    int line = 0;
};
StepProblem stepProblem(const Host& host, const Scenario& scenario, std::span<const ScenarioAction> pending,
                        double step);

}  // namespace sim
