// The one way the interface implementations record a module's call in the current host's
// journal. With the journal off (every step of a run) a call costs one look at the switch,
// made here inline, and nothing is built: the texts are views, copied only into an entry
// that is kept.
#pragma once

#include <initializer_list>
#include <string_view>

#include "sim/core/current_host.h"
#include "sim/core/host.h"

namespace sim {

class VesselRecord;

// Records the call in `host`'s journal (which is on).
void recordCall(Host& host, const VesselRecord* vessel, const char* op, std::initializer_list<double> args,
                std::string_view text);

// A global operation (oapi..., a dialog or window call).
inline void noteCall(const char* op, std::initializer_list<double> args = {}, std::string_view text = {})
{
    if (Host* h = currentHost(); h && h->journal().enabled()) [[unlikely]]
        recordCall(*h, nullptr, op, args, text);
}

// An operation on `vessel`.
inline void noteCall(const VesselRecord& vessel, const char* op, std::initializer_list<double> args = {},
                     std::string_view text = {})
{
    if (Host* h = currentHost(); h && h->journal().enabled()) [[unlikely]]
        recordCall(*h, &vessel, op, args, text);
}

}  // namespace sim
