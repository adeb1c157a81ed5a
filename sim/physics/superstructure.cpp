#include "sim/physics/superstructure.h"

#include <atomic>

namespace sim {

// Starts at 1, so that 0 marks a list never taken. Atomic because hosts on other threads
// change links too (and move it on needlessly for this one's lists, which costs a walk,
// never a wrong list).
std::atomic<std::uint64_t> detail::g_linkChanges{1};

namespace {

void linksChanged()
{
    detail::g_linkChanges.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

const std::vector<VesselRecord*>& SuperstructureWalk::from(VesselRecord& root)
{
    members_.clear();
    if (!listed_.insert(&root))
        return members_;
    members_.push_back(&root);
    for (std::size_t i = 0; i < members_.size(); ++i) {
        for (const auto& dock : members_[i]->docks) {
            VesselRecord* mate = dock->mate ? dock->mate->owner : nullptr;
            if (mate && listed_.insert(mate))
                members_.push_back(mate);
        }
    }
    return members_;
}

void SuperstructureWalk::restart()
{
    listed_.clear();
}

std::vector<VesselRecord*> superstructureOf(VesselRecord& vessel)
{
    SuperstructureWalk walk;
    return walk.from(vessel);
}

void linkPorts(HostDock& a, HostDock& b)
{
    a.mate = &b;
    b.mate = &a;
    linksChanged();
}

void unlinkPort(HostDock& port)
{
    if (port.mate)
        port.mate->mate = nullptr;
    port.mate = nullptr;
    linksChanged();
}

std::span<VesselRecord* const> detail::listMembers(VesselRecord& vessel)
{
    VesselRecord::MemberList& kept = vessel.superstructure;
    const std::uint64_t now = g_linkChanges.load(std::memory_order_relaxed);
    kept.members = superstructureOf(vessel);
    kept.linkChanges = now;  // only once the list is whole
    return kept.members;
}

}  // namespace sim
