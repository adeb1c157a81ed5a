/*
 * Keeps what a run leaves for its report, CSV and plot. After every step observe() first looks
 * through the undockings heard for the tether's payload release, then refreshes the tether's
 * swing, and at each sample time sends every vessel's sample to the sink and, when a kept sample
 * is due, appends it to the kept series. When a series is full, thin() doubles the kept interval
 * and drops the samples off its grid. finish() samples the end state unless it was already taken.
 */
#include "app/run_record.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "sim/physics/docking.h"

namespace app {

namespace {

constexpr double kTimeSlack = 1e-9;  // [s], for comparing step times with sample times

// The first multiple of `interval` after `time` [s].
double nextMultiple(double time, double interval)
{
    // With interval 1, a time of 2.4 gives 3 and 2.0 gives 3; the slack makes 2.9999999999 count
    // as 3, giving 4, so a step time that misses a multiple by rounding still moves past it.
    return (std::floor((time + kTimeSlack) / interval) + 1.0) * interval;
}

// Keeps of `samples` the first at or after each multiple of `interval` [s]; returns the
// multiple after the last one kept (0 when none is).
template <typename Sample, typename Time>
double thinned(std::vector<Sample>& samples, double interval, Time time)
{
    // With interval 2 and samples at 0, 1, 2, 3 and 4: 0 is kept (mark 2), 1 dropped, 2 kept (mark
    // 4), 3 dropped, 4 kept; 6 is returned.
    double mark = 0.0;
    std::erase_if(samples, [&](const Sample& s) {
        if (time(s) + kTimeSlack < mark)
            return true;
        mark = nextMultiple(time(s), interval);
        return false;
    });
    return mark;
}

// The tether's other end in its own frame: of the points it declared (ports, beacons),
// the one farthest from the payload port.
VECTOR3 farEndLocal(const sim::VesselRecord& tether, const HostDock& port)
{
    VECTOR3 best = port.pos;
    // The port's own entry among the docks, at distance 0, beats the starting -1, so the port
    // itself is the answer when nothing is farther; ties keep the first point found.
    double bestDistance = -1.0;
    const auto consider = [&](const VECTOR3& p) {
        const double d = length(p - port.pos);
        if (d > bestDistance)
            bestDistance = d, best = p;
    };
    for (const auto& d : tether.docks)
        consider(d->pos);
    for (const BEACONLIGHTSPEC* b : tether.beacons) {
        if (b->pos)
            consider(*b->pos);
    }
    return best;
}

}  // namespace

RunRecord::~RunRecord()
{
    // The listener captures this, so it is removed here; only a call to noteRelease() will have
    // registered it.
    if (log_)
        log_->unlisten(listener_);
}

void RunRecord::observe(sim::Host& host)
{
    // Before swingNow(): a release found now copies lastSwing_ as the previous observe() left it,
    // the state at the start of the step the release happened in.
    noteRelease(host);
    if (keepSamples_)
        haveLastSwing_ = swingNow(host, lastSwing_);
    const double now = host.simTime();
    if (now + kTimeSlack < nextSample_)
        return;
    // Thinning first makes room and may move nextKept_ beyond now, which is why keep is worked out
    // only after it.
    if (keepSamples_ && now + kTimeSlack >= nextKept_ && keptCount() >= maxKept_)
        thin();
    const bool keep = keepSamples_ && now + kTimeSlack >= nextKept_;
    sample(host, true, keep);
    // From now, not from the previous mark: when a step is longer than the interval, every step is
    // sampled.
    nextSample_ = nextMultiple(now, interval_);
    if (keep)
        nextKept_ = nextMultiple(now, keptInterval_);
}

void RunRecord::finish(sim::Host& host)
{
    noteRelease(host);
    const double now = host.simTime();
    const bool keep = keepSamples_ && now > lastKept_ + kTimeSlack;  // the end is always kept
    if (keep && keptCount() >= maxKept_)
        thin();
    // The sink gets the end only when no sample went to it at this time; the kept series get it on
    // the same rule against lastKept_.
    if (now > lastSampled_ + kTimeSlack || keep)
        sample(host, now > lastSampled_ + kTimeSlack, keep);
}

std::size_t RunRecord::keptCount() const
{
    std::size_t n = std::max(angles_.size(), swing_.size());
    for (const auto& track : tracks_)
        n = std::max(n, track.size());
    return n;
}

void RunRecord::thin()
{
    keptInterval_ *= 2.0;
    double next = 0.0;
    for (auto& track : tracks_)
        next = std::max(next, thinned(track, keptInterval_, [](const TrackSample& s) { return s.time; }));
    next = std::max(next, thinned(angles_, keptInterval_, [](const auto& a) { return a.first; }));
    next = std::max(next, thinned(swing_, keptInterval_, [](const SwingSample& s) { return s.time; }));
    nextKept_ = next;
}

bool RunRecord::swingNow(sim::Host& host, SwingSample& out)
{
    const TetherView view = findTether(host);
    if (!view.tether)
        return false;
    const sim::VesselRecord& t = *view.tether;
    const Body body = bodyOf(host, t);
    out.time = host.simTime();
    out.cgPos = body.cgPosGlobal;
    out.cgVel = body.cgVelGlobal;
    out.portPos = sim::portGlobalPos(*view.payloadPort);
    out.farEndPos = t.state().posGlobal + t.state().rotBodyToGlobal * farEndLocal(t, *view.payloadPort);
    out.docked = view.payloadPort->mate != nullptr;
    return true;
}

void RunRecord::sample(sim::Host& host, bool toSink, bool keep)
{
    if (toSink)
        lastSampled_ = host.simTime();
    if (keep)
        lastKept_ = host.simTime();
    const std::vector<Body> bodies = bodiesOf(host);
    std::vector<std::vector<std::string>> members;
    for (const Body& b : bodies)
        members.push_back(b.nameList());
    for (std::size_t i = 0; i < host.vesselCount(); ++i) {  // in the host's order
        const sim::VesselRecord& v = *host.vesselAt(i);
        std::size_t b = 0;
        // A vessel found in no earlier body falls back to the last one.
        while (b + 1 < bodies.size() &&
               std::find(bodies[b].members.begin(), bodies[b].members.end(), &v) == bodies[b].members.end())
            ++b;
        std::size_t k = 0;
        // Tracks are matched by name, in order of first appearance, so a vessel that appears
        // mid-run gets a new track while earlier ones keep their index.
        while (k < names_.size() && names_[k] != v.name())
            ++k;
        if (k == names_.size()) {
            names_.push_back(v.name());
            classes_.push_back(v.className());
            tracks_.emplace_back();
        }
        const Body& body = bodies[b];
        const TrackSample s{host.simTime(), v.state().posGlobal, v.state().velGlobal, v.mass(), dockLinks(v),
                            members[b],     body.cgPosGlobal,   body.cgVelGlobal,   body.mass};
        if (sink_ && toSink)
            sink_(v.name(), s);
        if (keep)
            tracks_[k].push_back(s);
    }
    if (!keep)
        return;
    const double angle = currentPayloadAngle(host, findTether(host));
    if (!std::isnan(angle))
        angles_.emplace_back(host.simTime(), angle);
    // The swing is kept only when it was taken at this very time, so a finish() at a time no
    // observe() saw adds no swing sample.
    if (haveLastSwing_ && lastSwing_.time == host.simTime())
        swing_.push_back(lastSwing_);
}

void RunRecord::noteRelease(sim::Host& host)
{
    if (!log_) {  // every undocking heard, though the log keeps only the first ones
        log_ = &host.events();
        // Undockings logged before the first call are replayed from the log; after that the
        // listener queues new ones until the release is found.
        for (const sim::HostEvent& e : log_->all()) {
            if (e.kind == sim::EventKind::Undock)
                undockings_.push_back(e);
        }
        listener_ = log_->listen([this](const sim::HostEvent& e) {
            if (e.kind == sim::EventKind::Undock && !release_.happened)
                undockings_.push_back(e);
        });
    }
    const std::vector<sim::HostEvent> heard = std::exchange(undockings_, {});
    for (const sim::HostEvent& e : heard) {
        const TetherView view = findTether(host);
        // Only an undocking by the current tether at its payload port counts, and only the first.
        if (release_.happened || e.kind != sim::EventKind::Undock || !view.tether || e.vessel != view.tether->name() ||
            e.port != static_cast<int>(view.payloadPort->index))
            continue;
        release_.happened = true;
        release_.time = e.time;
        release_.angle = payloadAngle(e.vesselPosGlobal, e.vesselVelGlobal, e.portPosGlobal, e.superstructureCgGlobal);
        release_.tether = e.vessel;
        release_.payload = e.mate;
        release_.centrePosBefore = e.superstructureCgGlobal;
        release_.centreVelBefore = e.superstructureVelGlobal;
        release_.payloadPos = e.matePosGlobal;
        release_.payloadVel = e.mateVelGlobal;
        release_.payloadSpeed = length(e.mateVelGlobal);
        release_.centreSpeed = length(e.superstructureVelGlobal);
        // The whole before: the tether's body and the payload's now, in the host's order.
        const Body tetherBody = bodyOf(host, *view.tether);
        const sim::VesselRecord* payload = host.findVessel(e.mate);
        // Without the payload in the host's list the body is empty, and the whole is the tether's
        // body alone.
        const Body payloadBody = payload ? bodyOf(host, *payload) : Body{};
        for (std::size_t i = 0; i < host.vesselCount(); ++i) {
            const sim::VesselRecord* v = host.vesselAt(i);
            const auto in = [v](const Body& b) { return std::find(b.members.begin(), b.members.end(), v) != b.members.end(); };
            if (in(tetherBody) || in(payloadBody))
                release_.wholeBefore.push_back(v->name());
        }
        if (haveLastSwing_)
            release_.swing = lastSwing_;  // the start of the step in which it let go
    }
}

}  // namespace app
