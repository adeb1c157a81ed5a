// The one way the interface implementations record a module's call in the current host's
// journal. With every journal off (every step of a run) a call costs one look at the count
// of journals on, made here inline; all the rest (finding the host, building the entry) is
// out of line, where the common path does not pay for it. Numbers are passed as they are
// and gathered only into an entry that is kept, texts copied only then. Up to three
// numbers travel in registers, so that an operation that notes its call last ends in a
// jump and needs no stack frame of its own: read-only operations, which call nothing that
// notes, note last, with `noted` where they return a result.
#pragma once

#include <initializer_list>

#include "sim/core/journal.h"

namespace sim {

class VesselRecord;

namespace detail {

inline bool anyJournalOn()
{
    return g_journalsOn.load(std::memory_order_relaxed) != 0;
}

// Records the call in the current host's journal if that is on. `text`: NUL-terminated,
// or null for none.
[[gnu::cold]] void noteInCurrentHost(const VesselRecord* vessel, const char* op, std::initializer_list<double> args,
                                     const char* text);
// The same with the first `count` (0 to 3) of a, b, c as its numbers and no text.
[[gnu::cold]] void noteNumbersInCurrentHost(const VesselRecord* vessel, const char* op, int count, double a, double b,
                                            double c);

template <typename... Numbers>
inline void noteNumbers(const VesselRecord* vessel, const char* op, Numbers... numbers)
{
    if (anyJournalOn()) [[unlikely]] {
        if constexpr (sizeof...(Numbers) <= 3) {
            const double n[3]{static_cast<double>(numbers)...};
            noteNumbersInCurrentHost(vessel, op, sizeof...(Numbers), n[0], n[1], n[2]);
        } else {
            noteInCurrentHost(vessel, op, {static_cast<double>(numbers)...}, nullptr);
        }
    }
}

// Out of line, so that `noted` jumps here and its caller keeps no value across a call.
template <typename Result, typename... Numbers>
[[gnu::cold, gnu::noinline]] Result notedResult(Result result, const VesselRecord* vessel, const char* op,
                                                Numbers... numbers)
{
    noteNumbers(vessel, op, numbers...);
    return result;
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
    if (detail::anyJournalOn()) [[unlikely]]
        detail::noteInCurrentHost(vessel, op, {static_cast<double>(numbers)...}, text);
}

// Notes a read-only operation on `vessel` (null: a global one) after it has been made, and
// hands on its result: `return noted(result, ...)`.
template <typename Result, typename... Numbers>
inline Result noted(Result result, const VesselRecord* vessel, const char* op, Numbers... numbers)
{
    if (detail::anyJournalOn()) [[unlikely]]
        return detail::notedResult(result, vessel, op, numbers...);
    return result;
}

}  // namespace sim
