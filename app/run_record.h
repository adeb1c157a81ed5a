// What the program keeps of a run for its report, tracks and plot: samples of every
// vessel's state (with the body it moves with) and of the payload angle, the tether's
// swing, and the state around the release.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/body_sample.h"
#include "app/docked_whole.h"
#include "app/payload_angle.h"
#include "sim/core/host.h"

namespace app {

// A vessel at one instant, global frame.
struct TrackSample {
    double time = 0.0;               // [s]
    VECTOR3 posGlobal{};             // the vessel's own centre of gravity [m]
    VECTOR3 velGlobal{};             // [m/s]
    double altitude = 0.0;           // of posGlobal, above the Earth's mean radius [m]
    double mass = 0.0;               // [kg]
    std::vector<DockLink> dockedTo;  // its joined ports; empty when free
    // The body the vessel moves with, whose orbit is the vessel's: itself, or the docked
    // whole it belongs to.
    BodySample body;
};

// The tether as its swing's picture needs it, global frame.
struct SwingSample {
    double time = 0.0;          // [s]
    // The centre of gravity of the tether's body (with the payload while docked).
    VECTOR3 cgPosGlobal{};      // [m]
    VECTOR3 cgVelGlobal{};      // [m/s]
    VECTOR3 portPosGlobal{};    // the payload port [m]
    VECTOR3 farEndPosGlobal{};  // the tether's other end [m]
    bool docked = false;        // a payload at the port
};

// The first release of the run (see event_text.h), global frame.
struct Release {
    bool happened = false;
    double time = 0.0;   // [s]
    double angle = 0.0;  // payload angle in that step [rad]
    std::string tether, payload;
    // The docked whole just before: its members (in the host's order) and centre of gravity.
    struct Whole {
        std::vector<std::string> members;
        VECTOR3 cgPosGlobal{};  // [m]
        VECTOR3 cgVelGlobal{};  // [m/s]
    } wholeBefore;
    // The payload just after.
    VECTOR3 payloadPosGlobal{};  // [m]
    VECTOR3 payloadVelGlobal{};  // [m/s]
    SwingSample swing;  // the tether at the start of the release step (with samples kept)
};

class RunRecord {
public:
    // Called with every sample of every vessel, as it is taken.
    using SampleSink = std::function<void(const std::string& vessel, const TrackSample& sample)>;

    // Samples are taken at the start, then at the first step boundary at or after each
    // multiple of `sampleInterval` [s] (every step, when steps are longer), and at the end
    // (finish()); the sink hears every one. `keepSamples`: whether samples are kept for
    // tracks(), angles() and swing() (a plot needs them). Kept are at most `maxKept` a
    // series, evenly thinned: the start, then those at the first boundary at or after each
    // multiple of keptInterval() (at first the sample interval; when a series is full,
    // every other sample is dropped and the interval doubled), and the end. So a run's
    // record stays within a bound however long it runs, with samples kept or not.
    static constexpr std::size_t kMaxKeptSamples = 4096;
    explicit RunRecord(double sampleInterval, bool keepSamples = true, SampleSink sink = {},
                       std::size_t maxKept = kMaxKeptSamples)
        : interval_(sampleInterval), keptInterval_(sampleInterval), maxKept_(std::max<std::size_t>(maxKept, 2)),
          keepSamples_(keepSamples), sink_(std::move(sink))
    {
    }
    // The record hears the host's events from its first observe() on: the host outlives it.
    ~RunRecord();
    RunRecord(const RunRecord&) = delete;
    RunRecord& operator=(const RunRecord&) = delete;
    // Called after every step (and once at the start).
    void observe(sim::Host& host);
    // Called once at the end: the last state is sampled when it was not yet.
    void finish(sim::Host& host);

    double sampleInterval() const { return interval_; }
    // The spacing of the kept samples [s]: the sample interval times a power of two.
    double keptInterval() const { return keptInterval_; }
    const std::vector<std::string>& names() const { return names_; }
    const std::vector<std::string>& classes() const { return classes_; }
    const std::vector<std::vector<TrackSample>>& tracks() const { return tracks_; }
    const std::vector<std::pair<double, double>>& angles() const { return angles_; }
    const std::vector<SwingSample>& swing() const { return swing_; }
    const Release& release() const { return release_; }

private:
    // Takes a sample: to the sink when `toSink`, into the kept series when `keep`.
    void sample(sim::Host& host, bool toSink, bool keep);
    // Drops every other kept sample, by the rule of the doubled kept interval.
    void thin();
    std::size_t keptCount() const;
    void noteRelease(sim::Host& host);
    // The track of the vessel at `index` of the host's list, started when it is new.
    std::vector<TrackSample>& trackOf(std::size_t index, const sim::VesselRecord& vessel);
    // The tether's swing now; false without a tether.
    bool swingNow(sim::Host& host, SwingSample& out);

    double interval_;
    double keptInterval_;
    std::size_t maxKept_;
    bool keepSamples_;
    SampleSink sink_;
    double nextSample_ = 0.0;
    double nextKept_ = 0.0;
    double lastSampled_ = -1.0;
    double lastKept_ = -1.0;
    sim::EventLog* log_ = nullptr;  // the host's, listened to for undockings
    int listener_ = -1;
    std::vector<sim::HostEvent> releases_;  // heard since the last look, until the first
    std::vector<std::string> names_, classes_;
    std::vector<std::vector<TrackSample>> tracks_;  // per vessel, in names_ order
    std::vector<const sim::VesselRecord*> tracked_;  // the vessel of each track, as last sampled
    std::vector<std::pair<double, double>> angles_; // (time, payload angle) while docked
    std::vector<SwingSample> swing_;
    SwingSample lastSwing_;                         // at the last observe()
    bool haveLastSwing_ = false;
    Release release_;
};

}  // namespace app
