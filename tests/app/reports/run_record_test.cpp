// The samples a run keeps for its plot: at most a bound a series however long the run,
// thinned evenly (the kept interval doubling each time a series fills), the start and the
// end always among them, while the sink (the CSV) still hears every sample; and what a
// sample says of a body that burns.

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/reports/run_record.h"
#include "sim/scenario/scenario_run.h"
#include "tests/support/test_tree.h"

using testing_support::buildTree;

namespace {

// The times of a kept series are evenly spaced: from 0, each at the first step boundary at
// or after a multiple of `interval`, the last (the end) excepted.
template <typename Time>
void expectEvenlySpaced(const std::vector<double>& times, double interval, double step, double end, Time what)
{
    ASSERT_GE(times.size(), 2u) << what;
    EXPECT_EQ(times.front(), 0.0) << what;
    EXPECT_NEAR(times.back(), end, 1e-9) << what << ": the end is kept";
    for (std::size_t i = 0; i + 1 < times.size(); ++i) {
        const double mark = std::ceil(times[i] / interval - 1e-6) * interval;  // the multiple it stands for
        EXPECT_GE(times[i], mark - 1e-9) << what << " sample " << i;
        EXPECT_LT(times[i], mark + step) << what << " sample " << i;
        if (i + 2 < times.size()) {
            EXPECT_NEAR(std::round((times[i + 1] - times[i]) / interval), 1.0, 1e-9) << what << " sample " << i;
        }
    }
}

}  // namespace

TEST(RunRecord, ALongRunKeepsAtMostTheBoundEvenlyWithItsStartAndEnd)
{
    struct Case {
        double until;        // [s]
        std::size_t bound;   // samples a series
        double keptInterval; // [s] it ends with: 1 s doubled until the run fits
    };
    const Case cases[] = {
        {10.0, 16, 1.0},     // fits: nothing thinned
        {200.0, 16, 16.0},   // 201 samples a second thinned four times, past the release at 62.7 s
        {200.0, 64, 4.0},
        {333.3, 8, 64.0},    // an end that is no sample's multiple
    };
    for (const Case& c : cases) {
        sim::ScenarioRun run(buildTree(), sim::readScenario(buildTree() / "Scenarios" / "Veskar" / "payload-release.scn"));
        std::map<std::string, int> heard;
        app::RunRecord record(1.0, true, [&](const std::string& v, const app::TrackSample&) { ++heard[v]; }, c.bound);
        record.observe(run.host());
        run.run({0.1, c.until}, [&](double) { record.observe(run.host()); });
        record.finish(run.host());
        const std::string what = "until " + std::to_string(c.until) + ", bound " + std::to_string(c.bound);

        EXPECT_EQ(record.keptInterval(), c.keptInterval) << what;
        const int everySecond = static_cast<int>(std::ceil(c.until - 1e-9)) + 1;
        ASSERT_EQ(record.tracks().size(), 2u) << what;
        for (std::size_t k = 0; k < record.tracks().size(); ++k) {
            EXPECT_EQ(heard[record.names()[k]], everySecond) << what << ": the sink hears every second";
            const auto& track = record.tracks()[k];
            EXPECT_LE(track.size(), c.bound) << what;
            std::vector<double> times;
            for (const auto& s : track)
                times.push_back(s.time);
            expectEvenlySpaced(times, record.keptInterval(), 0.1, c.until, what + ", " + record.names()[k]);
        }
        std::vector<double> swing;
        for (const auto& s : record.swing())
            swing.push_back(s.time);
        EXPECT_LE(swing.size(), c.bound) << what;
        expectEvenlySpaced(swing, record.keptInterval(), 0.1, c.until, what + ", swing");
        EXPECT_LE(record.angles().size(), c.bound) << what;
        // The release is kept whole, whatever was thinned around it.
        if (c.until > 63.0) {
            EXPECT_TRUE(record.release().happened) << what;
            EXPECT_NEAR(record.release().time, 62.7, 1e-6) << what;
            EXPECT_NEAR(record.release().swing.time, record.release().time, 0.1 + 1e-6) << what << ": its swing";
        }
    }
}

TEST(RunRecord, EachVesselKeepsItsTrackWhenTheVesselListChanges)
{
    // The record finds a vessel's track by its place in the host's list; a vessel gone
    // moves the ones after it up, and each goes on in its own track.
    sim::ScenarioRun run(buildTree(), sim::readScenario(buildTree() / "Scenarios" / "Veskar" / "payload-release.scn"));
    std::vector<std::string> heard;
    app::RunRecord record(1.0, true, [&](const std::string& v, const app::TrackSample&) { heard.push_back(v); });
    record.observe(run.host());
    run.host().destroyVessel(*run.host().findVessel("Veskar1"));
    run.host().step(1.0);
    record.observe(run.host());
    EXPECT_EQ(heard, (std::vector<std::string>{"Veskar1", "Canister", "Canister"}));
    ASSERT_EQ(record.names(), (std::vector<std::string>{"Veskar1", "Canister"}));
    ASSERT_EQ(record.tracks()[1].size(), 2u);
    EXPECT_EQ(record.tracks()[0].size(), 1u);
    const app::TrackSample& after = record.tracks()[1][1];
    EXPECT_EQ(after.time, 1.0);
    EXPECT_EQ(after.body.members, std::vector<std::string>{"Canister"});  // free now, its own body
    EXPECT_TRUE(after.dockedTo.empty());
}

TEST(RunRecord, TheBodyStateOfABurnIsOnePairAndItsOrbitIsTheOneThroughIt)
{
    // The bundled burn: 0.03 s from 10 s, at up to 1e5 m/s^2. Sampled every 1 ms, the
    // reported centre of gravity moves at the reported velocity (the mean of two samples':
    // the trapezoid rule, whose error here, h^2/12 times a jerk of 7e5 m/s^3, is 0.06 m/s),
    // and every sample's orbit is the one through that pair.
    sim::ScenarioRun run(buildTree(), sim::readScenario(buildTree() / "Scenarios" / "QRM" / "shade-burn.scn"));
    std::vector<app::TrackSample> samples;
    app::RunRecord record(0.001, false, [&](const std::string&, const app::TrackSample& s) { samples.push_back(s); });
    run.run({0.1, 9.9});
    record.observe(run.host());
    run.run({0.001, 10.05}, [&](double) { record.observe(run.host()); });
    ASSERT_GT(samples.size(), 100u);
    int inBurn = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const app::BodySample& b = samples[i].body;
        const sim::Orbit expected = sim::orbitThrough(b.cgPosGlobal, b.cgVelGlobal);
        EXPECT_EQ(b.orbit.periapsisAltitude, expected.periapsisAltitude) << "at " << samples[i].time;
        EXPECT_EQ(b.orbit.apoapsisAltitude, expected.apoapsisAltitude) << "at " << samples[i].time;
        if (i == 0 || samples[i - 1].time < 10.0 + 1e-9 || samples[i].time > 10.03 - 1e-9)
            continue;
        ++inBurn;
        const app::BodySample& a = samples[i - 1].body;
        const double h = samples[i].time - samples[i - 1].time;  // [s]
        const VECTOR3 moved = (b.cgPosGlobal - a.cgPosGlobal) / h;
        EXPECT_LT(length(moved - (a.cgVelGlobal + b.cgVelGlobal) / 2.0), 0.2) << "at " << samples[i].time;
    }
    EXPECT_GE(inBurn, 25);
    // It did burn: 2432.8 m/s, the orbit's apoapsis some 37900 km up.
    EXPECT_GT(samples.back().body.orbit.apoapsisAltitude, 30000e3);
}
