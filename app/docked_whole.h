// What moves as one body, and whose orbit a report gives: a vessel alone, or the docked
// whole (superstructure) it belongs to. Every report (text, JSON, CSV, plot, interactive
// view) takes a vessel's orbit from here, so that a docked vessel is never given the
// osculating orbit of its own point, which moves on the whole's spin, not on an orbit.
//
// The members come from the physics' superstructure listing (sim/physics/superstructure.h)
// walked over the host's vessels in their order, as the propagator walks them, so a whole
// has the root the propagator gives it; its mass, centre of gravity and velocity from
// sim::Composite.
#pragma once

#include <string>
#include <vector>

#include "sim/core/host.h"
#include "sim/physics/orbit.h"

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

struct Body {
    std::vector<sim::VesselRecord*> members;  // root first; one when the vessel is alone
    double mass = 0.0;                        // [kg]
    VECTOR3 cgPosGlobal{};                    // centre of gravity, relative to the Earth [m]
    VECTOR3 cgVelGlobal{};                    // [m/s]

    bool docked() const { return members.size() > 1; }
    // The members' names joined by " + " ("Veskar1 + Canister").
    std::string names() const;
    std::vector<std::string> nameList() const;
    // The osculating orbit of the centre of gravity.
    sim::OrbitElements orbit() const { return sim::orbitOf(cgPosGlobal, cgVelGlobal); }
};

// Every body of the host: each vessel alone or in its docked whole, in the order of their
// roots in the host's vessel list.
std::vector<Body> bodiesOf(sim::Host& host);
// The body `vessel` belongs to.
Body bodyOf(sim::Host& host, const sim::VesselRecord& vessel);

// How a report names a body's orbit: "orbit of Shade1" for a vessel alone, "orbit of the
// docked whole (Veskar1 + Canister)" for a docked one.
std::string orbitOfText(const Body& body);
std::string orbitOfText(const std::vector<std::string>& members);
// "Shade1", or "docked whole (Veskar1 + Canister)".
std::string bodyText(const std::vector<std::string>& members);

}  // namespace app
