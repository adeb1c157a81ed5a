// How the program's reports name what a vessel is docked to and the body whose orbit they
// give: a vessel alone, or the docked whole it belongs to. The bodies themselves are the
// host's (sim::Body, Host::bodies); a docked vessel is never given the osculating orbit of
// its own point, which moves on the whole's spin, not on an orbit.
#pragma once

#include <string>
#include <vector>

#include "sim/records/vessel_record.h"

namespace app {

// One of a vessel's ports joined to another vessel's.
struct DockLink {
    int port = -1;        // the vessel's own port
    std::string mate;     // the other vessel
    int matePort = -1;    // its port
};

// The vessel's joined ports, in port order.
std::vector<DockLink> dockLinks(const sim::VesselRecord& vessel);
// "Canister (port 4 to 0)"; several joined by "; "; empty when the vessel is free.
// Names as the host holds them (Windows-1252).
std::string dockLinksText(const std::vector<DockLink>& links);

// How a report names a body's orbit, from its members (root first): "orbit of Shade1" for
// a vessel alone, "orbit of the docked whole (Veskar1 + Canister)" for a docked one.
std::string orbitOfText(const std::vector<std::string>& members);
// "Shade1", or "docked whole (Veskar1 + Canister)".
std::string bodyText(const std::vector<std::string>& members);

}  // namespace app
