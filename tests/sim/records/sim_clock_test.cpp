// The simulation clock: after n equal steps the time is n·dt, rounded once, and not the
// sum of n steps, whose rounding gathers (fifty steps of 0.1 s sum to 4.999999999999998).

#include <vector>

#include <gtest/gtest.h>

#include "sim/core/host.h"
#include "sim/records/sim_clock.h"
#include "tests/support/test_tree.h"

namespace {

struct StepRun {
    long long steps;
    double dt;  // [s]
};

// Each run's time is the product n·dt; a changed step goes on from where the last ended.
double expectedTime(const std::vector<StepRun>& runs)
{
    double t = 0.0;
    for (const StepRun& r : runs)
        t += static_cast<double>(r.steps) * r.dt;
    return t;
}

}  // namespace

TEST(SimClock, TimeIsTheStepCountTimesTheStep)
{
    const std::vector<std::vector<StepRun>> cases{
        {{50, 0.1}},                  // the default scenario's 5 s action
        {{2000, 0.1}},                // its 200 s end
        {{1000, 0.1}},                // a save at 100 s
        {{3, 0.1}, {2, 0.25}},        // the step changes: counted afresh from 0.3 s
        {{7, 0.01}, {1, 0.005}, {4, 0.01}},
        {{100000, 0.001}},
    };
    for (const auto& runs : cases) {
        sim::SimClock clock;
        double summed = 0.0;
        for (const StepRun& r : runs) {
            for (long long i = 0; i < r.steps; ++i) {
                clock.advance(r.dt);
                summed += r.dt;
            }
        }
        EXPECT_EQ(clock.now(), expectedTime(runs)) << "summing would give " << summed;
    }
}

TEST(SimClock, TheHostKeepsTimeByTheClock)
{
    testing_support::ScratchTree tree;
    sim::Host host(tree.path());
    for (int i = 0; i < 2000; ++i)
        host.step(0.1);
    EXPECT_EQ(host.simTime(), 200.0);
    EXPECT_EQ(host.lastStep(), 0.1);
}
