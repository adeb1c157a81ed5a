#include "sim/core/body_list.h"

#include "sim/physics/body_measure.h"

namespace sim {

void BodyList::build(VesselList vessels)
{
    bodies_.clear();
    members_.clear();
    walk_.restart();
    std::vector<std::size_t> starts;  // into members_, one per body and one past the last
    for (const auto& v : vessels) {
        const std::vector<VesselRecord*>& members = walk_.from(*v);
        if (members.empty())
            continue;  // listed with an earlier root
        starts.push_back(members_.size());
        for (VesselRecord* m : members)
            m->bodyIndex = starts.size() - 1;
        members_.insert(members_.end(), members.begin(), members.end());
    }
    starts.push_back(members_.size());
    bodies_.resize(starts.size() - 1);
    for (std::size_t i = 0; i < bodies_.size(); ++i)
        bodies_[i].members = std::span<VesselRecord* const>(members_).subspan(starts[i], starts[i + 1] - starts[i]);
    measure();
}

void BodyList::measure()
{
    for (Body& b : bodies_)
        measureBody(b, scratch_);
}

const Body* BodyList::of(const VesselRecord& vessel) const
{
    if (vessel.bodyIndex >= bodies_.size())
        return nullptr;
    const Body& b = bodies_[vessel.bodyIndex];
    for (const VesselRecord* m : b.members) {  // a vessel since created or moved is in none
        if (m == &vessel)
            return &b;
    }
    return nullptr;
}

}  // namespace sim
