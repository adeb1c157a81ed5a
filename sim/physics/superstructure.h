// Superstructures: vessels joined through docking ports. One walk lists a superstructure's
// members, and every caller (docking, the propagator, the host, the interface) uses it, so
// that all agree on the members and on their order, on which a composite's sums depend.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "sim/core/vessel_record.h"
#include "sim/physics/pointer_set.h"

namespace sim {

// The vessels of a simulation, in the host's order. Physics reads and moves them; it does
// not own them.
using VesselList = std::span<const std::unique_ptr<VesselRecord>>;

// Lists superstructures, each vessel at most once until restart(): a vessel already
// listed belongs to a superstructure already seen. Time and memory linear in the members.
class SuperstructureWalk {
public:
    // The superstructure of `root`: `root` first, then breadth-first through the docked
    // ports (each vessel's ports in index order), every vessel once. Empty when `root` was
    // listed before. Valid until the next call.
    const std::vector<VesselRecord*>& from(VesselRecord& root);
    // Forgets which vessels were listed.
    void restart();

private:
    std::vector<VesselRecord*> members_;
    PointerSet listed_;
};

// The superstructure of `vessel` as SuperstructureWalk::from lists it, `vessel` first.
std::vector<VesselRecord*> superstructureOf(VesselRecord& vessel);

// Joins two ports, or separates a port from its mate: the only ways a port's `mate`
// changes, so that the member lists kept with the vessels (membersOf) know when to list
// afresh.
void linkPorts(HostDock& a, HostDock& b);
void unlinkPort(HostDock& port);  // and its mate, if it has one

namespace detail {
// Link changes so far, anywhere in the process: a member list taken at one count stays
// right while the count is the same.
extern std::atomic<std::uint64_t> g_linkChanges;
// Lists `vessel`'s superstructure into its member list, at the present count.
std::span<VesselRecord* const> listMembers(VesselRecord& vessel);
}  // namespace detail

// The superstructure of `vessel` as superstructureOf lists it, kept with the vessel from
// call to call and listed afresh once any port anywhere has been linked or unlinked since
// (vessels leave only after their ports are unlinked). Valid until the next link change.
// Inline: the interface asks for it on every call for a centre of gravity.
inline std::span<VesselRecord* const> membersOf(VesselRecord& vessel)
{
    const VesselRecord::MemberList& kept = vessel.superstructure;
    if (kept.linkChanges == detail::g_linkChanges.load(std::memory_order_relaxed)) [[likely]]
        return kept.members;
    return detail::listMembers(vessel);
}

}  // namespace sim
