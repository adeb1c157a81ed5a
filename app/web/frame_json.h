// One frame of the web view: the live session's state as one JSON document, built from the
// same snapshot the terminal view takes (app/live/snapshot.h) and, per vessel, from the
// host's records and bodies. Texts UTF-8; a number that is not finite is null. Its size
// and the time to build it are linear in the vessels (and their beacons and ports).
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "sim/core/host.h"

namespace app::web {

// What the session knows beside the host.
struct SessionState {
    double timeAcceleration = 1.0;
    bool paused = false;
    bool behind = false;      // stepping could not keep up with the acceleration
    std::string runError;     // why the run stopped (a module's refused call...); empty while it runs
};

nlohmann::json frameJson(sim::Host& host, const SessionState& session);

// The vessel's part of a frame.
nlohmann::json vesselJson(sim::Host& host, const sim::VesselRecord& vessel);

}  // namespace app::web
