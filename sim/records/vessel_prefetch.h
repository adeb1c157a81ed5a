// Hints for loops over many vessels. A step passes over every vessel several times
// (callbacks, motion, capture search, visuals), and each vessel's record and the parts it
// points to (ports, tanks, thrusters, member list, module object) lie apart in memory:
// with thousands of vessels none of it stays in the caches between passes, and each
// vessel would make the pass wait on memory several times over. So each pass asks ahead,
// in three stages: the record's step fields some vessels ahead, the arrays those fields
// point to nearer, and the parts the arrays point to nearer still, each stage reading only
// what an earlier one asked for. The hints change no result. Each function is inlined
// where it is used: as a call of its own it would be a call without effects, which the
// compiler may drop.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "sim/records/body.h"
#include "sim/records/vessel_record.h"

namespace sim {

[[gnu::always_inline]] inline void prefetch(const void* p)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

namespace detail {

constexpr std::size_t kCacheLine = 64;       // [bytes]
constexpr std::size_t kRecordsAhead = 12;    // vessels between asking for a record and using it
constexpr std::size_t kArraysAhead = 8;
constexpr std::size_t kPartsAhead = 4;

// The record's fields a step reads, which open it (VesselStepFields).
[[gnu::always_inline]] inline void prefetchStepFields(const VesselRecord& v)
{
    const char* p = reinterpret_cast<const char*>(static_cast<const VesselStepFields*>(&v));
    for (std::size_t offset = 0; offset < sizeof(VesselStepFields); offset += kCacheLine)
        prefetch(p + offset);
}

[[gnu::always_inline]] inline void prefetchArrays(const VesselRecord& v)
{
    prefetch(v.iface);
    prefetch(v.docks.data());
    prefetch(v.propellants.data());
    prefetch(v.thrusters.data());
}

template <typename Parts>
[[gnu::always_inline]] inline void prefetchEach(const Parts& parts)
{
    for (const auto& part : parts)
        prefetch(part.get());
}

}  // namespace detail

// In a pass over `n` vessels that reaches the one at index j through `at(j)` (a
// reference to its record; Host::vesselAt's), at index i: asks for what the pass will
// read of the vessels ahead of i.
template <typename At>
[[gnu::always_inline]] inline void prefetchAheadAt(const At& at, std::size_t n, std::size_t i)
{
    if (i + detail::kRecordsAhead < n)
        detail::prefetchStepFields(at(i + detail::kRecordsAhead));
    if (i + detail::kArraysAhead < n)
        detail::prefetchArrays(at(i + detail::kArraysAhead));
    if (i + detail::kPartsAhead < n) {
        const VesselRecord& v = at(i + detail::kPartsAhead);
        detail::prefetchEach(v.docks);
        detail::prefetchEach(v.propellants);
        detail::prefetchEach(v.thrusters);
    }
}

// The same in a pass over `vessels`.
[[gnu::always_inline]] inline void prefetchAhead(std::span<const std::unique_ptr<VesselRecord>> vessels, std::size_t i)
{
    prefetchAheadAt([vessels](std::size_t j) -> const VesselRecord& { return *vessels[j]; }, vessels.size(), i);
}

// In a pass that reads only the step fields of `vessels` (a check of their states), at
// index i.
[[gnu::always_inline]] inline void prefetchStepFieldsAhead(std::span<const std::unique_ptr<VesselRecord>> vessels,
                                                           std::size_t i)
{
    if (i + detail::kRecordsAhead < vessels.size())
        detail::prefetchStepFields(*vessels[i + detail::kRecordsAhead]);
}

// The same in a pass over bodies at index i, through each body's root (for a docked
// whole, its other members are read after it, one by one).
[[gnu::always_inline]] inline void prefetchAhead(std::span<const Body> bodies, std::size_t i)
{
    const std::size_t n = bodies.size();
    if (i + detail::kRecordsAhead < n)
        detail::prefetchStepFields(*bodies[i + detail::kRecordsAhead].members.front());
    if (i + detail::kArraysAhead < n)
        detail::prefetchArrays(*bodies[i + detail::kArraysAhead].members.front());
    if (i + detail::kPartsAhead < n) {
        const VesselRecord& v = *bodies[i + detail::kPartsAhead].members.front();
        detail::prefetchEach(v.docks);
        detail::prefetchEach(v.propellants);
        detail::prefetchEach(v.thrusters);
    }
}

}  // namespace sim
