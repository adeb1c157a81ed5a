/*
 * Builds the names the reports use for a vessel's dock links and for the body whose orbit they
 * give, from names as the host holds them.
 */
#include "app/shared/docked_whole.h"

namespace app {

std::vector<DockLink> dockLinks(const sim::VesselRecord& vessel)
{
    std::vector<DockLink> links;
    for (const auto& d : vessel.docks) {
        // A port counts only when its mate is set and that mate has an owner, so a half-joined
        // port is skipped.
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

std::string bodyText(const std::vector<std::string>& members)
{
    // An empty list gives an empty name, and a single member gives just its name, with no
    // docked-whole wording.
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

}  // namespace app
