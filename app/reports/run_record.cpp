/*
 * Keeps samples of a run as the host steps, for a sink and for the plot. After each step,
 * observe() first notes any release, then takes the tether's swing, then samples when a multiple
 * of the sample interval is due; finish() samples the end. Each sample goes to the sink and, when
 * a kept sample is due, into the kept series, which thin() halves by doubling the kept interval
 * once a series is full. The first observe() starts listening to the host's event log, and the
 * destructor stops it, so observe() must come before finish().
 */
#include "app/reports/run_record.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <stdexcept>
#include <utility>

#include "app/shared/event_text.h"
#include "sim/core/report_geometry.h"
#include "sim/records/vessel_prefetch.h"

namespace app {

namespace {

// A step time up to 1e-9 s short of a multiple counts as having reached it, so rounding in the
// summed step times does not delay a sample by a whole step.
constexpr double kTimeSlack = 1e-9;  // [s], for comparing step times with sample times

// The first multiple of `interval` after `time` [s].
double nextMultiple(double time, double interval)
{
    // Strictly after, even within the slack: time 2.0 with interval 0.5 gives floor(4.000000002) +
    // 1 = 5, so 2.5; time 1.9999999999 gives the same 2.5.
    return (std::floor((time + kTimeSlack) / interval) + 1.0) * interval;
}

// Keeps of `samples` the first at or after each multiple of `interval` [s]; returns the
// multiple after the last one kept (0 when none is).
template <typename Sample, typename Time>
double thinned(std::vector<Sample>& samples, double interval, Time time)
{
    // Starting at 0, the first sample of a non-negative series is always kept.
    double mark = 0.0;
    std::erase_if(samples, [&](const Sample& s) {
        if (time(s) + kTimeSlack < mark)
            return true;
        // Each kept sample moves the mark past itself. With interval 2 and times 0,1,2,3,4, it
        // keeps 0, 2 and 4, and returns 6.
        mark = nextMultiple(time(s), interval);
        return false;
    });
    return mark;
}

// The tether's other end in its own frame [m]: of the points it declared (ports, beacons),
// the one farthest from the payload port.
VECTOR3 farEndPosLocal(const sim::VesselRecord& tether, const HostDock& port)
{
    VECTOR3 bestPosLocal = port.pos;
    // Below any real distance, so the first point is taken even at distance 0. With no ports or
    // beacons, the result is the payload port itself, and ties keep the first point found.
    double bestDistance = -1.0;  // [m]
    const auto consider = [&](const VECTOR3& posLocal) {
        const double d = length(posLocal - port.pos);
        if (d > bestDistance)
            bestDistance = d, bestPosLocal = posLocal;
    };
    for (const auto& d : tether.docks)
        consider(d->pos);
    for (const BEACONLIGHTSPEC* b : tether.beacons) {
        if (b->pos)
            consider(*b->pos);
    }
    return bestPosLocal;
}

}  // namespace

// log_ is set only by the first observe() or finish(), so a record never observed has no listener
// to remove.
RunRecord::~RunRecord()
{
    if (log_)
        log_->unlisten(listener_);
}

void RunRecord::observe(sim::Host& host)
{
    noteRelease(host);
    if (keepSamples_)
        haveLastSwing_ = swingNow(host, lastSwing_);
    const double now = host.simTime();
    if (now + kTimeSlack < nextSample_)
        return;
    // The series is thinned before adding, so it never exceeds maxKept_.
    if (keepSamples_ && now + kTimeSlack >= nextKept_ && keptCount() >= maxKept_)
        thin();
    // Decided only after thin(), which moves nextKept_ to the survivors' next multiple; that may
    // lie after now, and then this sample goes only to the sink.
    const bool keep = keepSamples_ && now + kTimeSlack >= nextKept_;
    sample(host, true, keep);
    // Counted from now, not from the missed mark, so a step that spans several multiples leaves no
    // backlog of samples.
    nextSample_ = nextMultiple(now, interval_);
    if (keep)
        nextKept_ = nextMultiple(now, keptInterval_);
}

void RunRecord::finish(sim::Host& host)
{
    noteRelease(host);
    const double now = host.simTime();
    // Kept unless a kept sample already exists at this time, so the end of a run never appears
    // twice.
    const bool keep = keepSamples_ && now > lastKept_ + kTimeSlack;  // the end is always kept
    if (keep && keptCount() >= maxKept_)
        thin();
    // The sink hears the end only if it did not already hear this time; keeping does not depend on
    // that.
    if (now > lastSampled_ + kTimeSlack || keep)
        sample(host, now > lastSampled_ + kTimeSlack, keep);
}

std::size_t RunRecord::keptCount() const
{
    // The largest series decides, since they grow apart: angles skip NaN, swing needs a tether,
    // and tracks begin when vessels appear.
    std::size_t n = std::max(kept_.angles.size(), kept_.swing.size());
    for (const auto& track : kept_.tracks)
        n = std::max(n, track.size());
    return n;
}

void RunRecord::thin()
{
    keptInterval_ *= 2.0;
    double next = 0.0;
    for (auto& track : kept_.tracks)
        next = std::max(next, thinned(track, keptInterval_, [](const TrackSample& s) { return s.time; }));
    next = std::max(next, thinned(kept_.angles, keptInterval_, [](const auto& a) { return a.first; }));
    next = std::max(next, thinned(kept_.swing, keptInterval_, [](const SwingSample& s) { return s.time; }));
    // The latest next mark over all series; an empty series returns 0 and does not lower it.
    nextKept_ = next;
}

bool RunRecord::swingNow(sim::Host& host, SwingSample& out)
{
    const TetherView view = findTether(host);
    if (!view.tether)
        return false;
    const sim::VesselRecord& t = *view.tether;
    const sim::Body& body = host.bodyOf(t);
    out.time = host.simTime();
    out.cgPosGlobal = body.cgPosGlobal;
    out.cgVelGlobal = body.cgVelGlobal;
    out.portPosGlobal = sim::portPosGlobal(*view.payloadPort);
    // The far end is moved from the tether's own frame into the global frame by its rotation and
    // then its position.
    out.farEndPosGlobal = t.state().posGlobal + t.state().rotBodyToGlobal * farEndPosLocal(t, *view.payloadPort);
    out.docked = view.payloadPort->mate != nullptr;
    return true;
}

std::vector<TrackSample>& RunRecord::trackOf(std::size_t index, const sim::VesselRecord& vessel)
{
    // New places start with a null vessel, which never matches, so their first visit looks the
    // vessel up by name.
    if (index >= trackAt_.size())
        trackAt_.resize(index + 1, {nullptr, 0});
    auto& [tracked, track] = trackAt_[index];
    // Comparing the name as well as the pointer catches a vessel that was renamed in place.
    if (tracked != &vessel || kept_.names[track] != vessel.name()) {
        // Another vessel at this place in the host's list, or a vessel renamed: its track
        // by its name, or a new one. Once: then by its place again.
        const auto [it, added] = trackByName_.try_emplace(vessel.name(), kept_.names.size());
        if (added) {
            kept_.names.push_back(vessel.name());
            kept_.tracks.emplace_back();
        }
        tracked = &vessel;
        track = it->second;
    }
    return kept_.tracks[track];
}

void RunRecord::sample(sim::Host& host, bool toSink, bool keep)
{
    // These times are noted before the early return, so finish() knows a time was handled even if
    // nothing was recorded.
    if (toSink)
        lastSampled_ = host.simTime();
    if (keep)
        lastKept_ = host.simTime();
    if (!keep && !(toSink && sink_))
        return;  // nobody hears or keeps this one
    const std::span<const sim::Body> bodies = host.bodies();
    std::vector<BodySample> bodySamples;
    bodySamples.reserve(bodies.size());
    for (const sim::Body& b : bodies)
        bodySamples.push_back(bodySample(b));
    const auto vesselAt = [&host](std::size_t j) -> const sim::VesselRecord& { return *host.vesselAt(j); };
    for (std::size_t i = 0; i < host.vesselCount(); ++i) {  // in the host's order
        sim::prefetchAheadAt(vesselAt, host.vesselCount(), i);  // many vessels' records lie apart
        const sim::VesselRecord& v = vesselAt(i);
        std::vector<TrackSample>& track = trackOf(i, v);
        // The body's index comes from its address within the span, and the check below rejects an
        // address outside it.
        const auto body = static_cast<std::size_t>(&host.bodyOf(v) - bodies.data());
        if (body >= bodySamples.size())
            throw std::logic_error("the host's body of vessel " + v.name() + " is not in its list");
        TrackSample s;
        s.time = host.simTime();
        s.posGlobal = v.state().posGlobal;
        s.velGlobal = v.state().velGlobal;
        s.altitude = sim::altitudeOf(v.state().posGlobal);
        s.mass = v.mass();
        s.dockedTo = dockLinks(v);
        s.body = bodySamples[body];
        // The sink is called before the move below, so it sees the full sample.
        if (sink_ && toSink)
            sink_(v.name(), s);
        if (keep)
            track.push_back(std::move(s));
    }
    if (!keep)
        return;
    const double angle = currentPayloadAngle(host, findTether(host));
    // A NaN angle is left out, so angles can be shorter than the tracks.
    if (!std::isnan(angle))
        kept_.angles.emplace_back(host.simTime(), angle);
    // Added only when the swing was taken in this same observe(); finish() can sample without a
    // swing of its own time.
    if (haveLastSwing_ && lastSwing_.time == host.simTime())
        kept_.swing.push_back(lastSwing_);
}

void RunRecord::noteRelease(sim::Host& host)
{
    const auto isReleaseEvent = [](const sim::HostEvent& e) {
        const auto* undock = e.as<sim::UndockEvent>();
        return undock && isRelease(*undock);
    };
    if (!log_) {  // every release heard, though the log keeps only the first events
        log_ = &host.events();
        // Events logged before the first look are read here; later ones come through the listener.
        for (const sim::HostEvent& e : log_->all()) {
            if (isReleaseEvent(e))
                releases_.push_back(e);
        }
        listener_ = log_->listen([this, isReleaseEvent](const sim::HostEvent& e) {
            // The listener stops collecting once a release has been recorded.
            if (!kept_.release.happened && isReleaseEvent(e))
                releases_.push_back(e);
        });
    }
    // Emptied on every look, so no event is handled twice.
    const std::vector<sim::HostEvent> heard = std::exchange(releases_, {});
    Release& r = kept_.release;
    // Only the first release is recorded; later ones are dropped.
    if (r.happened || heard.empty())
        return;
    const ReportedEvent first = reported(heard.front());
    const sim::UndockEvent& e = *first.event.as<sim::UndockEvent>();
    r.happened = true;
    r.time = first.event.time;
    r.angle = *first.releaseAngle;
    r.tether = e.ports.vessel;
    r.payload = e.ports.mate;
    r.wholeBefore.cgPosGlobal = e.cgPosGlobal;
    r.wholeBefore.cgVelGlobal = e.cgVelGlobal;
    r.payloadPosGlobal = e.matePosGlobal;
    r.payloadVelGlobal = e.mateVelGlobal;
    r.tetherPosGlobal = e.vesselAfter.posGlobal;
    r.tetherVelGlobal = e.vesselAfter.velGlobal;
    // The whole before: the tether's body and the payload's now, in the host's order.
    const sim::VesselRecord* tether = host.findVessel(e.ports.vessel);
    const sim::VesselRecord* payload = host.findVessel(e.ports.mate);
    const sim::Body* tetherBody = tether ? &host.bodyOf(*tether) : nullptr;
    const sim::Body* payloadBody = payload ? &host.bodyOf(*payload) : nullptr;
    // The host's current members of the two bodies after the release, in host order, make up the
    // whole that let go.
    for (std::size_t i = 0; i < host.vesselCount(); ++i) {
        const sim::VesselRecord& v = *host.vesselAt(i);
        const sim::Body* body = &host.bodyOf(v);
        if (body == tetherBody || body == payloadBody)
            r.wholeBefore.members.push_back(v.name());
    }
    // lastSwing_ is still the previous step's swing, because observe() calls this before
    // swingNow().
    if (haveLastSwing_)
        r.swing = lastSwing_;  // the start of the step in which it let go
}

}  // namespace app
