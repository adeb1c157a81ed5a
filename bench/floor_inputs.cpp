/*
 * Reads a running host once into the plain records the floors work on, every index following the
 * host's vessel order. indexOf maps a vessel record back to that order, and tetherOf and bodyOf
 * serve the public readers. hostStepOf calls worldOf, pluginOf, lightsOf and bodiesOf in turn,
 * then derives each vessel's body, its free ports, the focus and the visual states. Each reader
 * throws when the scenario lacks what the floors need.
 */
#include "bench/floor_inputs.h"

#include <algorithm>
#include <stdexcept>

#include "app/shared/payload_angle.h"
#include "sim/physics/composite.h"
#include "sim/physics/docking.h"
#include "sim/math/quaternion.h"
#include "sim/visuals/visuals.h"

namespace bench {

namespace {

// A linear search per call; a pointer not among the host's vessels throws logic_error.
std::size_t indexOf(sim::Host& host, const sim::VesselRecord* v)
{
    for (std::size_t i = 0; i < host.vesselCount(); ++i) {
        if (host.vesselAt(i) == v)
            return i;
    }
    throw std::logic_error("bench: a vessel not in its host");
}

app::TetherView tetherOf(sim::Host& host)
{
    const app::TetherView view = app::findTether(host);
    if (!view.tether)
        throw std::runtime_error("bench: no Veskar in the scenario");
    return view;
}

Body bodyOf(sim::Host& host, const std::vector<sim::VesselRecord*>& group)
{
    sim::Composite c;
    c.build(group);
    Body b;
    b.pos = c.cgPosGlobal;
    b.vel = c.cgVelGlobal;
    // Attitude and spin come from the group's first vessel, while member offsets are measured from
    // the composite's centre in its root coordinates.
    const sim::Quat q = sim::fromMatrix(group.front()->state().rotBodyToGlobal);
    b.q = {q.w, q.x, q.y, q.z};
    b.omega = group.front()->state().omegaBody;
    b.I = c.inertia;
    // bodyFloor's Euler equations need Iinv, so a singular inertia is rejected here rather than
    // during the step.
    if (!sim::invert(b.I, b.Iinv))
        throw std::runtime_error("bench: a superstructure without a rotational inertia");
    for (const sim::MemberPose& m : c.members)
        b.members.push_back({indexOf(host, m.vessel), m.posRoot - c.cgRoot, m.rotToRoot});
    return b;
}

}  // namespace

World worldOf(sim::Host& host)
{
    World w;
    for (std::size_t i = 0; i < host.vesselCount(); ++i) {
        const sim::VesselRecord& v = *host.vesselAt(i);
        w.vessels.push_back({v.state().posGlobal, v.state().velGlobal, v.state().rotBodyToGlobal, v.mass()});
    }
    w.camera = host.camera().posGlobal();
    return w;
}

Lights lightsOf(sim::Host& host)
{
    const sim::VesselRecord& tether = *tetherOf(host).tether;
    if (tether.beacons.size() != kTetherLights)
        throw std::runtime_error("bench: the tether has " + std::to_string(tether.beacons.size()) + " lights");
    Lights l;
    l.tether = indexOf(host, &tether);
    for (std::size_t i = 0; i < kTetherLights; ++i)
        l.local[i] = *tether.beacons[i]->pos;
    return l;
}

PluginState pluginOf(sim::Host& host, bool armed)
{
    const app::TetherView view = tetherOf(host);
    PluginState p;
    p.tether = indexOf(host, view.tether);
    for (const sim::VesselRecord* v : sim::superstructureOf(*view.tether))
        p.superstructure.push_back(indexOf(host, v));
    p.portLocal = view.payloadPort->pos;
    // With no mate, pluginFloor returns false at once and skips the angle work.
    p.docked = view.payloadPort->mate != nullptr;
    p.armed = armed;
    // Seeding previous with the current angle makes the first floor step's release test see no
    // change of angle.
    p.previous = app::currentPayloadAngle(host, view);
    return p;
}

std::vector<Body> bodiesOf(sim::Host& host)
{
    std::vector<Body> bodies;
    std::vector<const sim::VesselRecord*> seen;
    for (std::size_t i = 0; i < host.vesselCount(); ++i) {
        sim::VesselRecord* v = host.vesselAt(i);
        // Each vessel joins exactly one body; for example, a docked tether and payload at indices
        // 0 and 1 form one body, and index 1 is skipped here.
        if (std::find(seen.begin(), seen.end(), v) != seen.end())
            continue;
        const std::vector<sim::VesselRecord*> group = sim::superstructureOf(*v);
        seen.insert(seen.end(), group.begin(), group.end());
        bodies.push_back(bodyOf(host, group));
    }
    return bodies;
}

HostStep hostStepOf(sim::Host& host, bool armed)
{
    HostStep s;
    s.world = worldOf(host);
    s.plugin = pluginOf(host, armed);
    s.lights = lightsOf(host);
    s.bodies = bodiesOf(host);
    // Filled from the members, so every vessel gets a body because bodiesOf places each one.
    s.bodyOf.resize(host.vesselCount());
    for (std::size_t b = 0; b < s.bodies.size(); ++b) {
        for (const Member& m : s.bodies[b].members)
            s.bodyOf[m.vessel] = b;
    }
    s.freePorts.resize(host.vesselCount());
    for (std::size_t i = 0; i < host.vesselCount(); ++i) {
        // Only unmated ports are kept, in the vessel frame, since captureFloor tests only free
        // ports.
        for (const auto& dock : host.vesselAt(i)->docks) {
            if (!dock->mate)
                s.freePorts[i].push_back(dock->pos);
        }
    }
    s.captureDistance = host.options().docking.captureDistance;
    // Checked before indexOf, because the floor moves the camera to the focus vessel's position
    // plus the offset.
    if (!host.focus() || !host.camera().follows())
        throw std::runtime_error("bench: the camera does not follow a focus vessel");
    s.focus = indexOf(host, host.focus());
    s.cameraOffset = host.camera().offsetGlobal();
    for (std::size_t i = 0; i < host.vesselCount(); ++i) {
        const sim::VesselRecord& v = *host.vesselAt(i);
        s.visualRange.push_back(sim::Visuals::visualRange(v));
        // This seeds the shown state that hostStepFloor's drop margin then keeps or changes.
        s.visualShown.push_back(host.visuals().visualOf(v) != nullptr);
    }
    return s;
}

}  // namespace bench
