// The one way the interface implementations record a module's call in the current host's
// journal. With the journal off (every step of a run) a call costs one look at the switch,
// made here inline, and nothing is built or measured: numbers are passed as they are and
// gathered only into an entry that is kept, texts copied only then. Up to three numbers
// travel in registers, so that an operation that notes its call last ends in a jump.
#pragma once

#include <initializer_list>

#include "sim/core/current_host.h"
#include "sim/core/host.h"

namespace sim {

class VesselRecord;

// Records the call in `host`'s journal (which is on). `text`: NUL-terminated, or null for
// none.
void recordCall(Host& host, const VesselRecord* vessel, const char* op, std::initializer_list<double> args,
                const char* text);
// The same with the first `count` (0 to 3) of a, b, c as its numbers and no text.
void recordNumbers(Host& host, const VesselRecord* vessel, const char* op, int count, double a, double b, double c);

namespace detail {

inline Host* journalingHost()
{
    Host* h = currentHost();
    return h && h->journal().enabled() ? h : nullptr;
}

template <typename... Numbers>
inline void noteNumbers(const VesselRecord* vessel, const char* op, Numbers... numbers)
{
    if (Host* h = journalingHost()) [[unlikely]] {
        if constexpr (sizeof...(Numbers) <= 3) {
            const double n[3]{static_cast<double>(numbers)...};
            recordNumbers(*h, vessel, op, sizeof...(Numbers), n[0], n[1], n[2]);
        } else {
            recordCall(*h, vessel, op, {static_cast<double>(numbers)...}, nullptr);
        }
    }
}

}  // namespace detail

// A global operation (oapi..., a dialog or window call) and its numeric arguments.
template <typename... Numbers>
inline void noteCall(const char* op, Numbers... numbers)
{
    detail::noteNumbers(nullptr, op, numbers...);
}

// An operation on `vessel` and its numeric arguments.
template <typename... Numbers>
inline void noteCall(const VesselRecord& vessel, const char* op, Numbers... numbers)
{
    detail::noteNumbers(&vessel, op, numbers...);
}

// The same with a text argument (NUL-terminated, or null for none).
template <typename... Numbers>
inline void noteCallWithText(const VesselRecord* vessel, const char* op, const char* text, Numbers... numbers)
{
    if (Host* h = detail::journalingHost()) [[unlikely]]
        recordCall(*h, vessel, op, {static_cast<double>(numbers)...}, text);
}

}  // namespace sim
