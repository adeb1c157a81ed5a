// Superstructures: vessels joined through docking ports. One walk lists a superstructure's
// members; the host's body list (sim/core/body_list.h) and docking use it, so that all
// agree on the members and on their order, on which a composite's sums depend.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "sim/records/vessel_record.h"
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
// changes. Each counts as a change of both vessels and of their host's links, so that what
// is derived from them (the host's body list, a held body) is listed or built afresh.
void linkPorts(HostDock& a, HostDock& b);
void unlinkPort(HostDock& port);  // and its mate, if it has one

}  // namespace sim
