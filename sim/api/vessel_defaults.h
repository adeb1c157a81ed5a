// What the host's default VESSEL2 callbacks do, on the host's records. A module that does
// not override a callback gets this behaviour through the host's exported default.
//
// The scenario handles the host passes: to clbkSaveState a ScenarioVessel to fill (the
// vessel's entry of the scenario being written), to clbkLoadStateEx the vessel's entry of
// the scenario being read (a const ScenarioVessel).
#pragma once

#include "host/handles.h"

namespace sim {

class VesselRecord;

// The vessel's default scenario entry: state vectors, attitude, propellant and thruster
// levels, docked ports.
void saveDefaultState(VesselRecord& vessel, FILEHANDLE scn);
// The entry's state into a VESSELSTATUS2 of version 2 (any other version: nothing).
void loadDefaultState(FILEHANDLE scn, void* status);
// A VESSELSTATUS2 of version 2 applied to the vessel: position, velocity, attitude and
// angular velocity (any other version: nothing).
void applyDefaultState(VesselRecord& vessel, const void* status);
// The generic cockpit's default view: straight ahead along +z, no tilt.
void lookForward(VesselRecord& vessel);

}  // namespace sim
