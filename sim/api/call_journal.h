// The one way the interface implementations record a module's call in the current host's
// journal. With the journal off (every step of a run) a call costs one look at the switch,
// made here inline, and nothing is built or measured: texts are copied only into an entry
// that is kept.
#pragma once

#include <initializer_list>

#include "sim/core/current_host.h"
#include "sim/core/host.h"

namespace sim {

class VesselRecord;

// Records the call in `host`'s journal (which is on). `text`: NUL-terminated, or null for
// none; a text is measured only here, so that a call with the journal off never reads it.
void recordCall(Host& host, const VesselRecord* vessel, const char* op, std::initializer_list<double> args,
                const char* text);

// A global operation (oapi..., a dialog or window call).
inline void noteCall(const char* op, std::initializer_list<double> args = {}, const char* text = nullptr)
{
    if (Host* h = currentHost(); h && h->journal().enabled()) [[unlikely]]
        recordCall(*h, nullptr, op, args, text);
}

// An operation on `vessel`.
inline void noteCall(const VesselRecord& vessel, const char* op, std::initializer_list<double> args = {},
                     const char* text = nullptr)
{
    if (Host* h = currentHost(); h && h->journal().enabled()) [[unlikely]]
        recordCall(*h, &vessel, op, args, text);
}

}  // namespace sim
