// The virtual cockpit: which vessel's station the user sits at, and the links to the
// stations around it that the station set while it loaded (oapiVCSetNeighbours).
//
// Invariant: either no station (vessel null, station -1, no links) or a station that the
// vessel accepted (clbkLoadVC answered true).
#pragma once

#include <array>

namespace sim {

class VesselRecord;

class Cockpit {
public:
    enum class Move { Left, Right, Up, Down };

    // Loads station `id` of `vessel` (clbkLoadVC). False when the vessel refuses it; the
    // cockpit is then left as it was, but for links the refused station may have set.
    bool enter(VesselRecord& vessel, int id = 0);
    // Follows the link that way; false when there is none or the station refuses.
    bool move(Move move);
    void leave();
    // Leaves when `vessel` is the cockpit's (before the vessel goes).
    void forget(const VesselRecord& vessel);

    VesselRecord* vessel() const { return vessel_; }
    int station() const { return station_; }
    // Set by oapiVCSetNeighbours while a station loads: left, right, up, down; -1 none.
    void setNeighbours(const std::array<int, 4>& links) { neighbours_ = links; }
    const std::array<int, 4>& neighbours() const { return neighbours_; }

private:
    VesselRecord* vessel_ = nullptr;
    int station_ = -1;
    std::array<int, 4> neighbours_{-1, -1, -1, -1};
};

}  // namespace sim
