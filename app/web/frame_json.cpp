/*
 * Assembles one frame of the web view as a JSON object. frameJson takes a snapshot of the host
 * into a ViewModel and reads the events, commands, dialog and tether angle from it. It then adds
 * vesselJson for every vessel in host order, and the session's time acceleration, pause, lag and
 * error beside them. Numbers go through jsonNumber and texts through utf8Text. Each helper returns
 * JSON null when its subject (cockpit, tether, dialog) is absent.
 */
#include "app/web/frame_json.h"

#include "app/shared/display_text.h"
#include "app/web/json_numbers.h"
#include "app/shared/docked_whole.h"
#include "app/live/snapshot.h"
#include "app/web/mesh_json.h"
#include "sim/records/body.h"

namespace app::web {

namespace {

using nlohmann::json;

json orbitJson(const sim::Orbit& o)
{
    return {{"periapsisAltitude", jsonNumber(o.periapsisAltitude)}, {"apoapsisAltitude", jsonNumber(o.apoapsisAltitude)},
            {"eccentricity", jsonNumber(o.eccentricity)}, {"period", jsonNumber(o.period)}, {"bound", o.bound}};
}

json bodyJson(sim::Host& host, const sim::VesselRecord& vessel)
{
    // The body is the docked whole the vessel belongs to: its members' names, its centre of
    // gravity's position and velocity, and the orbit of that centre.
    const sim::Body& body = host.bodyOf(vessel);
    json members = json::array();
    for (const sim::VesselRecord* m : body.members)
        members.push_back(utf8Text(m->name()));
    return {{"members", std::move(members)}, {"cgPosGlobal", jsonVector(body.cgPosGlobal)},
            {"cgVelGlobal", jsonVector(body.cgVelGlobal)}, {"orbit", orbitJson(body.orbit())}};
}

json beaconJson(const BEACONLIGHTSPEC& b)
{
    // A missing position or colour becomes a NaN vector, which jsonVector sends as [null, null,
    // null].
    const VECTOR3 none{NAN, NAN, NAN};  // a module's record without its vectors
    return {{"posLocal", jsonVector(b.pos ? *b.pos : none)}, {"colour", jsonVector(b.col ? *b.col : none)},
            {"size", jsonNumber(b.size)}, {"shape", b.shape}, {"falloff", jsonNumber(b.falloff)}, {"active", b.active}};
}

json dialogJson(const tui::DialogState& d)
{
    json controls = json::array();
    for (const tui::ControlState& c : d.controls)
        controls.push_back({{"id", c.id}, {"class", c.className}, {"text", c.text}, {"style", c.style},
                            {"x", c.x}, {"y", c.y}, {"cx", c.cx}, {"cy", c.cy}});
    return {{"title", d.title}, {"captionClose", d.captionClose}, {"cx", d.cx}, {"cy", d.cy},
            {"controls", std::move(controls)}};
}

json eventsJson(const tui::ViewModel& view)
{
    json list = json::array();
    // Kinds are read at the same index as events, so eventKinds must have at least as many entries
    // as events.
    for (std::size_t i = 0; i < view.events.size(); ++i)
        list.push_back({{"time", jsonNumber(view.events[i].time)}, {"kind", view.eventKinds[i]}, {"text", view.events[i].text}});
    return list;
}

// The virtual-cockpit station the camera sits at, as the vessel's module set it.
json cockpitJson(const sim::Host& host)
{
    // No cockpit vessel gives JSON null for the whole entry.
    const sim::VesselRecord* v = host.cockpit().vessel();
    if (!v)
        return nullptr;
    return {{"vessel", utf8Text(v->name())}, {"station", host.cockpit().station()},
            {"offsetLocal", jsonVector(v->camera.offset)}, {"directionLocal", jsonVector(v->camera.direction)},
            {"tilt", jsonNumber(v->camera.tilt)}};
}

json payloadAngle(const tui::ViewModel& view)
{
    // Null unless the focus is a tether. An unknown (NaN) angle also goes out as null, through
    // jsonNumber.
    if (!view.focus || !view.focus->tether)
        return nullptr;
    return jsonNumber(view.focus->tether->payloadAngle);
}

}  // namespace

json vesselJson(sim::Host& host, const sim::VesselRecord& v)
{
    const auto& s = v.state();
    json rows = json::array();
    // The body-to-global rotation as three rows of three, row r holding columns 0 to 2.
    for (int r = 0; r < 3; ++r)
        rows.push_back({jsonNumber(s.rotBodyToGlobal(r, 0)), jsonNumber(s.rotBodyToGlobal(r, 1)), jsonNumber(s.rotBodyToGlobal(r, 2))});
    json docked = json::array();
    // One entry per docking link, naming our port, the mate and the mate's port.
    for (const DockLink& link : dockLinks(v))
        docked.push_back({{"port", link.port}, {"mate", utf8Text(link.mate)}, {"matePort", link.matePort}});
    json beacons = json::array();
    for (const BEACONLIGHTSPEC* b : v.beacons)
        beacons.push_back(beaconJson(*b));
    return {{"name", utf8Text(v.name())}, {"className", utf8Text(v.className())}, {"posGlobal", jsonVector(s.posGlobal)},
            {"rotBodyToGlobal", std::move(rows)}, {"dockedTo", std::move(docked)}, {"body", bodyJson(host, v)},
            {"beacons", std::move(beacons)}, {"visual", visualJson(host, v)}};
}

json frameJson(sim::Host& host, const SessionState& session)
{
    tui::ViewModel view;
    tui::snapshotHost(host, view);
    json vessels = json::array();
    // Vessels are listed in the host's order.
    for (std::size_t i = 0; i < host.vesselCount(); ++i)
        vessels.push_back(vesselJson(host, *host.vesselAt(i)));
    json f = {{"simTime", jsonNumber(view.simTime)},
              {"timeAcceleration", jsonNumber(session.timeAcceleration)},
              {"paused", session.paused},
              {"behind", session.behind},
              {"focus", host.focus() ? json(utf8Text(host.focus()->name())) : json(nullptr)},
              {"camera", {{"posGlobal", jsonVector(host.camera().posGlobal())}}},
              {"cockpit", cockpitJson(host)},
              {"earth", {{"radius", sim::earthMeanRadius()}, {"mu", sim::earthGravitationalParameter()}}},
              {"vessels", std::move(vessels)},
              {"payloadAngle", payloadAngle(view)},
              {"events", eventsJson(view)},
              {"commands", view.commands},
              {"dialog", view.dialog ? dialogJson(*view.dialog) : json(nullptr)},
              {"debugLine", view.debugLine},
              {"runError", session.runError.empty() ? json(nullptr) : json(session.runError)}};
    return f;
}

}  // namespace app::web
