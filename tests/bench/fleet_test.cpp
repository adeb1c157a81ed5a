// The scaling benchmarks' fleet keeps its promises: as many vessels as asked, in the
// pattern's mix, each pair's ports facing each other a little beyond capture distance,
// and nothing joined after many steps, so that every benchmarked step does the same work.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "bench/fleet.h"
#include "sim/physics/docking.h"
#include "sim/scenario/scenario_run.h"
#include "tests/support/test_tree.h"

namespace {

constexpr double kQuarterOrbit = 1500.0;  // at 700 to 840 km [s]
constexpr double kStep = 1.0;  // [s]: whatever the step, the pairs' ports keep their distance

struct FleetCase {
    std::size_t vessels;
    std::size_t pairs;   // pairs of Payloads, their ports facing
    std::size_t shades;  // QRM_Shades
    std::size_t lone;    // Payloads on their own
};

TEST(Fleet, MixAndPortsAsPromisedAndNothingJoins)
{
    const FleetCase cases[] = {
        {10, 2, 4, 2},   // the pattern twice
        {6, 1, 3, 1},    // a pair that does not fit at the end becomes a Shade
        {40, 8, 16, 8},   // more than one unit a ring
    };
    for (const FleetCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.vessels) + " vessels");
        sim::ScenarioRun run(testing_support::buildTree(), bench::fleetScenario(c.vessels));
        sim::Host& host = run.host();
        ASSERT_EQ(host.vesselCount(), c.vessels);
        const double capture = host.options().docking.captureDistance;
        ASSERT_GT(bench::kPairGap, capture);

        std::map<std::string, std::size_t> classes;
        for (std::size_t i = 0; i < host.vesselCount(); ++i)
            ++classes[host.vesselAt(i)->className()];
        EXPECT_EQ(classes["QRM_Shade"], c.shades);
        EXPECT_EQ(classes["Payload"], 2 * c.pairs + c.lone);

        // A pair: two Payloads in a row whose ports face each other kPairGap apart.
        const auto gapAfter = [&](std::size_t i) {
            return length(sim::portPosGlobal(*host.vesselAt(i)->docks[0]) -
                          sim::portPosGlobal(*host.vesselAt(i + 1)->docks[0]));
        };
        std::vector<std::size_t> pairs;  // the first vessel of each
        for (std::size_t i = 0; i + 1 < host.vesselCount(); ++i) {
            if (host.vesselAt(i)->className() == "Payload" && host.vesselAt(i + 1)->className() == "Payload" &&
                gapAfter(i) < 1.0) {
                EXPECT_NEAR(gapAfter(i), bench::kPairGap, 1e-6) << host.vesselAt(i)->name();
                pairs.push_back(i++);
            }
        }
        EXPECT_EQ(pairs.size(), c.pairs);

        // A quarter of an orbit: the pairs turn against their line of flight, and their
        // ports never come closer.
        run.run({kStep, kQuarterOrbit});
        for (std::size_t i : pairs)
            EXPECT_GE(gapAfter(i), bench::kPairGap - 1e-6) << host.vesselAt(i)->name();
        for (std::size_t i = 0; i < host.vesselCount(); ++i) {
            for (const auto& dock : host.vesselAt(i)->docks)
                EXPECT_EQ(dock->mate, nullptr) << host.vesselAt(i)->name();
        }
    }
}

}  // namespace
