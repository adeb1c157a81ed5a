// A fleet of free vessels in orbit for the scaling benchmarks: any number of vessels, so
// placed that a host step does the same work at every step however long the benchmark
// runs (nothing docks, nothing comes into or leaves view, nothing burns).
//
// The vessels fly in circular orbits on eight rings of different altitude (700 to 840 km,
// 20 km apart) and inclination, so that no two rings ever come within 20 km of each other,
// and round each ring at equal spacing. They come in a repeating pattern of units: a pair
// of Payloads (the class without a module, described by its configuration, with one
// docking port 1 m ahead of its centre of gravity), a QRM_Shade (the module, with its tank
// and an idle thruster), a lone Payload, a QRM_Shade: 40 % of the vessels in pairs, 40 %
// Shades, 20 % lone Payloads. A pair's two vessels follow each other on their ring, their
// centres of gravity 2 m + kPairGap apart, the ports facing each other kPairGap apart: a
// little beyond the capture distance, so that the capture search meets them as neighbours
// and never joins them. Vessels on one circular orbit keep their distance, and each port is
// 1 m from its centre, so the ports' gap never falls below kPairGap whatever the attitudes.
// No vessel spins at the start.
#pragma once

#include <cstddef>

#include "sim/scenario/scenario.h"

namespace bench {

// The ports of a pair: this far apart at the start, and never closer [m]. The host's
// capture distance is 0.1 m.
constexpr double kPairGap = 0.15;

// The fleet of `n` vessels, named Fleet0, Fleet1, ..., in the pattern's order (a pair's
// vessels one after the other). A unit that does not fit at the end (a pair with one slot
// left) is a QRM_Shade instead.
std::vector<sim::ScenarioVessel> fleet(std::size_t n);

// A scenario of the fleet alone: the focus on its first vessel, the camera following it
// 50 m off, no actions.
sim::Scenario fleetScenario(std::size_t n);

}  // namespace bench
