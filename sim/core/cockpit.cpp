/*
 * Tracks the cockpit station: enter() asks the vessel's module to load one, move() enters again
 * through a stored link, and leave() or forget() clear every field together.
 */
#include "sim/core/cockpit.h"

#include "sim/records/vessel_record.h"

namespace sim {

bool Cockpit::enter(VesselRecord& vessel, int id)
{
    VESSEL2* cb = vessel.callbacks();
    if (!cb)
        return false;
    // Cleared before loading, so that afterwards only links the new station set remain.
    neighbours_ = {-1, -1, -1, -1};
    if (!cb->clbkLoadVC(id))
        return false;
    vessel_ = &vessel;
    station_ = id;
    return true;
}

bool Cockpit::move(Move move)
{
    if (!vessel_)
        return false;
    const int next = neighbours_[static_cast<std::size_t>(move)];
    if (next < 0)
        return false;
    return enter(*vessel_, next);
}

void Cockpit::leave()
{
    vessel_ = nullptr;
    station_ = -1;
    neighbours_ = {-1, -1, -1, -1};
}

void Cockpit::forget(const VesselRecord& vessel)
{
    if (vessel_ == &vessel)
        leave();
}

}  // namespace sim
