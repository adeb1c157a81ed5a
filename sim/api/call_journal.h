// The one way the interface implementations record a module's call in the current host's
// journal. With the journal off (every step of a run) nothing is built: the texts are
// views, copied only into an entry that is kept.
#pragma once

#include <initializer_list>
#include <string_view>

namespace sim {

class VesselRecord;

// A global operation (oapi..., a dialog or window call).
void noteCall(const char* op, std::initializer_list<double> args = {}, std::string_view text = {});
// An operation on `vessel`.
void noteCall(const VesselRecord& vessel, const char* op, std::initializer_list<double> args = {},
              std::string_view text = {});

}  // namespace sim
