// A reserve of memory the program holds from its start, so that running out of memory
// ends in the program's one-line error and not in std::terminate.
//
// An allocation can fail anywhere, also inside a destructor (a JSON document's frees its
// nested values through a list of its own), where a thrown std::bad_alloc cannot leave and
// ends the program. So the first failed allocation does not throw: it is given the reserve
// and succeeds, and the program notes that memory has run out; the host and the reports
// then throw std::bad_alloc at their next point where throwing is safe (between steps and
// stages, between the vessels of a report, at the end of reading a file). A failure after
// the reserve is spent throws as it would without it.
#pragma once

#include <cstddef>
#include <new>

namespace sim {

inline constexpr std::size_t kMemoryReserve = 8u << 20;  // [bytes]

// Takes the reserve and installs the handler that gives it back. Call once, at the start
// of main.
void holdMemoryReserve();

namespace detail {
extern bool memoryRanOut;  // set by the handler; read inline, on the host's every stage
}

// True once an allocation has failed and the reserve has been given back.
inline bool memoryRanOut()
{
    return detail::memoryRanOut;
}

// Throws std::bad_alloc once memory has run out; does nothing otherwise.
inline void throwIfMemoryRanOut()
{
    if (memoryRanOut()) [[unlikely]]
        throw std::bad_alloc();
}

}  // namespace sim
