// What the program keeps of a run for its report, tracks and plot, as the run goes: samples
// of every vessel's state (with the body it moves with) and of the payload angle, the
// tether's swing, and the state around the release (run_samples.h).
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/shared/payload_angle.h"
#include "app/reports/run_samples.h"
#include "sim/core/host.h"

namespace app {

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
    // What is kept, for a plot.
    const RunSamples& samples() const { return kept_; }
    const std::vector<std::string>& names() const { return kept_.names; }
    const std::vector<std::vector<TrackSample>>& tracks() const { return kept_.tracks; }
    const std::vector<std::pair<double, double>>& angles() const { return kept_.angles; }
    const std::vector<SwingSample>& swing() const { return kept_.swing; }
    const Release& release() const { return kept_.release; }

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
    RunSamples kept_;
    // For each place in the host's vessel list: the vessel last sampled there, and its track.
    std::vector<std::pair<const sim::VesselRecord*, std::size_t>> trackAt_;
    std::unordered_map<std::string, std::size_t> trackByName_;  // each name's track, in kept_
    SwingSample lastSwing_;                          // at the last observe()
    bool haveLastSwing_ = false;
};

}  // namespace app
