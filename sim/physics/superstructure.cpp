/*
 * Lists the vessels joined through their ports, breadth-first from a root, by following each
 * port's mate to its owner. It also joins and separates ports; each such call marks both vessels
 * changed and counts one more link change on each vessel's host counters.
 */
#include "sim/physics/superstructure.h"

namespace sim {

namespace {

void linksChanged(VesselRecord* v)
{
    if (!v)
        return;
    v->noteChange();
    if (HostCounters* c = v->counters())
        ++c->links;
}

}  // namespace

const std::vector<VesselRecord*>& SuperstructureWalk::from(VesselRecord& root)
{
    members_.clear();
    // A root that an earlier walk has listed since restart gives an empty list, so each
    // superstructure is listed once.
    if (!listed_.insert(&root))
        return members_;
    members_.push_back(&root);
    // members_ grows while it is walked, so an index is used instead of an iterator; vessels
    // appended during the loop are visited in turn.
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
    linksChanged(a.owner);
    linksChanged(b.owner);
}

void unlinkPort(HostDock& port)
{
    HostDock* mate = port.mate;
    if (mate)
        mate->mate = nullptr;
    port.mate = nullptr;
    linksChanged(port.owner);
    if (mate)
        linksChanged(mate->owner);
}

}  // namespace sim
