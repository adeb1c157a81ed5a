/*
 * Lists a vessel's joined ports and names them in text, copies the host's bodies (a vessel alone
 * or its docked whole) into app::Body values, and phrases how reports name a body and its orbit.
 * bodiesOf and bodyOf both go through fromHost, which copies the members, mass, centre of gravity
 * and velocity of the host's body. orbitOfText reaches bodyText through nameList, so one rule
 * names both a single vessel and a whole. Names stay as the host holds them.
 */
#include "app/docked_whole.h"


namespace app {

// Only ports whose mate has an owner are listed; a mate without an owner is skipped. The order is
// that of vessel.docks.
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
        // "; " goes only between entries: two links give "A (port 4 to 0); B (port 1 to 2)".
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

Body fromHost(const sim::Body& b)
{
    Body out;
    // Copies the member pointers in the host body's order; the vessels themselves are not copied.
    out.members.assign(b.members.begin(), b.members.end());
    out.mass = b.mass;
    out.cgPosGlobal = b.cgPosGlobal;
    out.cgVelGlobal = b.cgVelGlobal;
    return out;
}

}  // namespace

std::vector<Body> bodiesOf(sim::Host& host)
{
    std::vector<Body> bodies;
    for (const sim::Body& b : host.bodies())
        bodies.push_back(fromHost(b));
    return bodies;
}

Body bodyOf(sim::Host& host, const sim::VesselRecord& vessel)
{
    return fromHost(host.bodyOf(vessel));
}

std::string bodyText(const std::vector<std::string>& members)
{
    // Zero members give an empty string and one gives the bare name, without the "docked whole"
    // wrapper.
    if (members.size() <= 1)
        return members.empty() ? std::string() : members.front();
    std::string names;
    for (const std::string& m : members)
        names += (names.empty() ? "" : " + ") + m;
    return "docked whole (" + names + ")";
}

std::string orbitOfText(const std::vector<std::string>& members)
{
    // "the " is added only for more than one member: {"Shade1"} gives "orbit of Shade1", and
    // {"Veskar1", "Canister"} gives "orbit of the docked whole (Veskar1 + Canister)".
    return "orbit of " + std::string(members.size() > 1 ? "the " : "") + bodyText(members);
}

std::string orbitOfText(const Body& body)
{
    return orbitOfText(body.nameList());
}

}  // namespace app
