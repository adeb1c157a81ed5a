// A module's call checked before the host keeps what it asks for (the bounds of
// sim/records/vessel_geometry.h). A refused call changes nothing, and one that would make
// a part (a port, a thruster, a tank) makes none and returns a null handle, which every
// host operation takes for no part; the current host notes the refusal, naming the
// vessel, the call and the value, and stops at its next look (Host::checkVessels).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sim/records/vessel_geometry.h"

namespace sim {

class VesselRecord;

// Each is true when the call is refused. `problem`: the words of a check.
bool refused(const VesselRecord& vessel, const char* call, const std::optional<std::string>& problem);
// A number that must lie in `range`, the message quoting it.
bool refusedNumber(const VesselRecord& vessel, const char* call, std::string_view what, double value,
                   const ValueRange& range);
// Three numbers that must each lie in `range`.
bool refusedComponents(const VesselRecord& vessel, const char* call, std::string_view what, const VECTOR3& value,
                       const ValueRange& range);

}  // namespace sim
