// Capture of docking ports that come together: the search for free port pairs within the
// capture distance, and the memory of recent separations that keeps a parted pair apart.
//
// With many free ports the search hashes them into cubic cells many capture distances
// wide and compares each port with those in the cells that its reach overlaps: its own,
// and a neighbour only along an axis where the port lies within reach of the cell's face,
// so that most ports look in one cell and none in more than eight. Time linear in the
// number of ports when they are spread out (as vessels are), where comparing every pair is
// quadratic. A few ports (a tether and its payload) are
// compared pair by pair, which costs less than filling the cells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "sim/records/vessel_record.h"
#include "sim/physics/superstructure.h"

namespace sim {

struct PortPair {
    HostDock* a = nullptr;  // on the vessel earlier in the list
    HostDock* b = nullptr;
    bool operator==(const PortPair&) const = default;
};

// Whether a pair of ports (a on the vessel earlier in the list) is kept from joining.
using PortPairFilter = std::function<bool(const HostDock& a, const HostDock& b)>;

// The search for the pairs of free ports (no mate) on different vessels of `vessels` whose
// global positions are at most `captureDistance` [m] apart (|pa - pb|^2 <= d^2), except
// those `suppressed` names. In the order of the exhaustive search: a's vessel, then b's
// vessel, then a's port, then b's port, each in list order, a's vessel before b's.
// Positions are taken as they are now: joining a pair moves vessels, so the caller joins
// the pairs in order and a join refuses a port that an earlier pair took. It keeps its
// working storage from call to call so that a step allocates nothing once the number of
// ports has been reached.
class CaptureSearch {
public:
    enum class Method {
        Automatic,  // pair by pair up to kPairwiseUpTo free ports, else by cells
        Pairwise,
        Cells,
    };
    static constexpr std::size_t kPairwiseUpTo = 24;
    // A cell's width in reaches (a little over the capture distance): wider cells mean
    // fewer neighbours to look in and more ports in each.
    static constexpr double kCellReaches = 16.0;

    // Writes the pairs to `pairs` (emptied first).
    void find(VesselList vessels, double captureDistance, const PortPairFilter& suppressed, std::vector<PortPair>& pairs,
              Method method = Method::Automatic);

private:
    struct FreePort {
        HostDock* port = nullptr;
        std::size_t vessel = 0;  // index in the vessel list
        VECTOR3 posGlobal{};     // [m]
    };
    struct Cell {
        std::int64_t x, y, z;
        bool operator==(const Cell&) const = default;
    };
    struct Slot {  // of the open-addressed table of occupied cells
        Cell cell{};
        std::size_t first = 0;  // the cell's last port listed; `next_` links the others
        bool used = false;
    };

    void pairwise(double limit2, const PortPairFilter& suppressed, std::vector<PortPair>& pairs) const;
    void byCells(double captureDistance, const PortPairFilter& suppressed, std::vector<PortPair>& pairs);
    std::size_t slotOf(const Cell& cell) const;  // its slot, or the empty one where it would go

    std::vector<FreePort> ports_;  // in list order: by vessel, then by port
    std::vector<Cell> cells_;      // per port
    std::vector<std::size_t> next_;
    std::vector<Slot> table_;      // size a power of two, at least twice the ports
    std::vector<std::pair<std::size_t, std::size_t>> found_;
};

// Remembers recent separations so that the same pair is not re-captured at once.
class CaptureMonitor {
public:
    // Keeps a and b (either order) from joining until simulation time `until` [s].
    void separated(const HostDock& a, const HostDock& b, double until);
    // Whether the pair is kept apart at time `now` [s].
    bool suppressed(const HostDock& a, const HostDock& b, double now) const;
    // The pairs to join at time `now` [s]: those the search finds, less the pairs kept apart.
    // Forgets the separations that have run out. The list holds until the next call.
    const std::vector<PortPair>& pairsToJoin(VesselList vessels, double now, double captureDistance);
    // Drops every entry that names a port of `vessel` (before the vessel goes).
    void forget(const VesselRecord& vessel);

private:
    struct Key {  // the two ports, lower address first
        const HostDock* first;
        const HostDock* second;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    static Key keyOf(const HostDock& a, const HostDock& b);
    std::unordered_map<Key, double, KeyHash> until_;  // simulation time [s]
    CaptureSearch search_;
    std::vector<PortPair> pairs_;
};

}  // namespace sim
