#include "app/docked_whole.h"

#include "sim/physics/composite.h"
#include "sim/physics/superstructure.h"

namespace app {

std::vector<DockLink> dockLinks(const sim::VesselRecord& vessel)
{
    std::vector<DockLink> links;
    for (const auto& d : vessel.docks) {
        if (d->mate && d->mate->owner)
            links.push_back({d->index, d->mate->owner->name(), d->mate->index});
    }
    return links;
}

std::string dockLinksText(const std::vector<DockLink>& links)
{
    std::string text;
    for (const DockLink& l : links) {
        text += (text.empty() ? "" : "; ") + l.mate + " (port " + std::to_string(l.port) + " to " +
                std::to_string(l.matePort) + ")";
    }
    return text;
}

std::vector<std::string> Body::nameList() const
{
    std::vector<std::string> names;
    for (const sim::VesselRecord* v : members)
        names.push_back(v->name());
    return names;
}

std::string Body::names() const
{
    std::string text;
    for (const sim::VesselRecord* v : members)
        text += (text.empty() ? "" : " + ") + v->name();
    return text;
}

namespace {

Body makeBody(const std::vector<sim::VesselRecord*>& members)
{
    Body b;
    b.members = members;
    if (members.size() == 1) {  // its own state, as the host holds it
        const sim::VesselRecord& v = *members.front();
        b.mass = v.mass();
        b.cgPosGlobal = v.state.posGlobal;
        b.cgVelGlobal = v.state.velGlobal;
        return b;
    }
    sim::Composite whole;
    whole.build(members);
    b.mass = whole.mass;
    b.cgPosGlobal = whole.cgGlobal;
    b.cgVelGlobal = whole.velGlobal;
    return b;
}

}  // namespace

std::vector<Body> bodiesOf(sim::Host& host)
{
    std::vector<Body> bodies;
    sim::SuperstructureWalk walk;
    for (std::size_t i = 0; i < host.vesselCount(); ++i) {
        const std::vector<sim::VesselRecord*>& members = walk.from(*host.vesselAt(i));
        if (!members.empty())
            bodies.push_back(makeBody(members));
    }
    return bodies;
}

Body bodyOf(sim::Host& host, const sim::VesselRecord& vessel)
{
    sim::SuperstructureWalk walk;
    for (std::size_t i = 0; i < host.vesselCount(); ++i) {
        const std::vector<sim::VesselRecord*>& members = walk.from(*host.vesselAt(i));
        for (const sim::VesselRecord* m : members) {
            if (m == &vessel)
                return makeBody(members);
        }
    }
    return {};  // not a vessel of this host
}

std::string bodyText(const std::vector<std::string>& members)
{
    if (members.size() <= 1)
        return members.empty() ? std::string() : members.front();
    std::string names;
    for (const std::string& m : members)
        names += (names.empty() ? "" : " + ") + m;
    return "docked whole (" + names + ")";
}

std::string orbitOfText(const std::vector<std::string>& members)
{
    return "orbit of " + std::string(members.size() > 1 ? "the " : "") + bodyText(members);
}

std::string orbitOfText(const Body& body)
{
    return orbitOfText(body.nameList());
}

}  // namespace app
