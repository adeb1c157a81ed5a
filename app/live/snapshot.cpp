/*
 * Takes a picture of a host for the interactive view: snapshotHost resets and refills the vessel
 * names, focus state, command labels, topmost dialog, event lines and debug line of a ViewModel.
 * focusState and dialogState build its parts. Simulation texts pass through fromWindows, while
 * warnings, which may already be UTF-8, go through utf8Lenient.
 */
#include "app/live/snapshot.h"

#include <algorithm>
#include <cmath>

#include "app/shared/display_text.h"
#include "app/shared/docked_whole.h"
#include "app/shared/event_text.h"
#include "app/shared/payload_angle.h"
#include "sim/core/report_geometry.h"
#include "sim/base/shown_text.h"
#include "sim/base/windows1252.h"

namespace app::tui {

namespace {

// Dividing a radian value by this gives degrees: π/2 rad/s becomes 90 deg/s.
constexpr double kDegree = M_PI / 180.0;  // [rad]

// A simulation text (Windows-1252) as the view shows it: UTF-8, its controls made visible, cut.
std::string fromWindows(const std::string& text)
{
    return sim::shownText(sim::utf8FromWindows1252(text), sim::kShownTextLength);
}

}  // namespace

FocusState focusState(sim::Host& host, sim::VesselRecord& v)
{
    FocusState f;
    f.name = fromWindows(v.name());
    f.className = fromWindows(v.className());
    // Altitude and speed are those of the vessel's own point, while the orbit below is its body's.
    f.altitude = sim::altitudeOf(v.state().posGlobal);
    f.speed = length(v.state().velGlobal);
    f.dockedTo = fromWindows(dockLinksText(dockLinks(v)));
    // The member names are taken in the host body's order.
    const sim::Body& body = host.bodyOf(v);
    for (const sim::VesselRecord* member : body.members)
        f.orbitOf.push_back(fromWindows(member->name()));
    f.orbit = body.orbit();
    // Tether figures are filled only for the tether class, and only when the payload port index
    // exists on the vessel.
    if (v.className() == kTetherClass && v.docks.size() > kPayloadPort) {
        const app::TetherView tether{&v, v.docks[kPayloadPort].get()};
        TetherState t;
        t.spinRate = length(v.state().omegaBody) / kDegree;
        const HostDock* port = tether.payloadPort;
        if (port->mate && port->mate->owner)
            t.payload = fromWindows(port->mate->owner->name());
        t.payloadAngle = app::currentPayloadAngle(host, tether) / kDegree;
        f.tether = t;
    }
    f.visual = host.visuals().visualOf(v) != nullptr;
    // Every beacon is counted, and only active ones count as on.
    for (const BEACONLIGHTSPEC* b : v.beacons) {
        ++f.lights;
        f.lightsOn += b->active ? 1 : 0;
    }
    return f;
}

DialogState dialogState(const sim::DialogWindow& d)
{
    DialogState s;
    s.title = fromWindows(d.text);
    s.captionClose = (d.flags & DLG_CAPTIONCLOSE) != 0;
    s.cx = d.cx, s.cy = d.cy;
    for (const auto& c : d.controls)
        s.controls.push_back({c->id, c->className, fromWindows(c->text), c->style, c->x, c->y, c->cx, c->cy});
    return s;
}

void snapshotHost(sim::Host& host, ViewModel& view)
{
    view.simTime = host.simTime();
    view.focus.reset();
    view.vessels.clear();
    // It stays -1 when no listed vessel is the focus.
    view.focusIndex = -1;
    for (std::size_t i = 0; i < host.vesselCount(); ++i) {
        sim::VesselRecord* v = host.vesselAt(i);
        if (v == host.focus())
            view.focusIndex = static_cast<int>(i);
        view.vessels.push_back(fromWindows(v->name()));
    }
    if (host.focus())
        view.focus = focusState(host, *host.focus());

    view.commands.clear();
    for (const sim::CustomCommand& c : host.customCommands().list())
        view.commands.push_back(fromWindows(c.label));

    view.dialog.reset();
    const std::vector<HWND> open = host.dialogs().openDialogs();
    // Only the last-opened dialog is shown; a handle the host cannot resolve leaves the dialog
    // empty.
    if (!open.empty())
        if (const sim::DialogWindow* d = host.dialogs().dialog(open.back()))
            view.dialog = dialogState(*d);

    // Input that did not stop the load (a bad mesh file, say) comes first, as of t = 0,
    // then the latest events: of all, the last kEventsKept lines.
    view.events.clear();
    view.eventKinds.clear();
    const sim::WarningList& warnings = host.warningList();
    const auto& latest = host.events().latest();
    const std::size_t events = std::min(latest.size(), kEventsKept);
    const std::size_t warningLines = warnings.kept().size() + (warnings.leftOut() > 0 ? 1 : 0);
    for (std::size_t i = warningLines - std::min(warningLines, kEventsKept - events); i < warningLines; ++i) {
        // The index one past the kept warnings is the summary line for those left out.
        if (i == warnings.kept().size()) {
            view.events.push_back({0.0, "warning: ... and " + std::to_string(warnings.leftOut()) + " more warnings"});
            continue;
        }
        // utf8Lenient is used because a warning may quote a path that is already UTF-8.
        std::string text = "warning: " + sim::shownText(app::utf8Lenient(warnings.kept()[i]), sim::kShownMessageLength);
        if (warnings.timesGiven(i) > 1)
            text += " (given " + std::to_string(warnings.timesGiven(i)) + " times)";
        view.events.push_back({0.0, std::move(text)});
    }
    // eventKinds stays parallel to events, one kind per line.
    view.eventKinds.assign(view.events.size(), "warning");
    // The last `events` of the latest events, oldest first.
    for (std::size_t i = latest.size() - events; i < latest.size(); ++i) {
        const ReportedEvent event = reported(latest[i]);
        view.events.push_back({latest[i].time, describeEvent(event)});
        view.eventKinds.push_back(kindName(event));
    }
    view.debugLine = fromWindows(host.debugString());
}

}  // namespace app::tui
