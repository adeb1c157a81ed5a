// The host's bodies as the last look at its vessels found them: each free vessel and each
// docked whole once, in the order of their roots in the host's vessel list (a whole's root
// is its first member there, as the propagator takes it), with its members in the order of
// the superstructure walk. Built in time and memory linear in the vessels; a vessel's body
// is found in constant time through the index kept in its record.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "sim/records/body.h"
#include "sim/physics/composite.h"
#include "sim/physics/superstructure.h"

namespace sim {

class BodyList {
public:
    // Lists the bodies of `vessels` afresh from their ports, and measures them.
    void build(VesselList vessels);
    // Measures every body listed afresh from its members' states and masses: their members
    // the same, their figures as the vessels are now.
    void measure();
    std::span<const Body> all() const { return bodies_; }
    // The same, for the propagator, which measures each body as it moves it.
    std::span<Body> all() { return bodies_; }
    // The body `vessel` was listed in; null for a vessel not listed at the last build.
    const Body* of(const VesselRecord& vessel) const;

private:
    std::vector<Body> bodies_;
    std::vector<VesselRecord*> members_;  // every body's members, one after the other
    SuperstructureWalk walk_;
    Composite scratch_;  // for measuring a docked whole
};

}  // namespace sim
