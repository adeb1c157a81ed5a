// The web view's frame: the cost of building and encoding one frame (app/web/frame_json.h)
// for 1, 100 and 1,000 vessels, which should grow linearly with them. The fleet of
// bench/fleet.h, with the default scenario's tether and payload last (its 22 beacons, the
// docked whole, the payload angle), after one step so that the visuals and lights are on;
// for one vessel, a fleet of one.
//
// The counter `vessel_frame` is the processor time per vessel and frame [s]; `bytes` the
// frame's size.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/cli/commands.h"
#include "app/web/frame_json.h"
#include "bench/fleet.h"
#include "sim/scenario/scenario_run.h"

namespace {

constexpr std::size_t kTetherShips = 2;  // the default scenario's tether and payload
const std::filesystem::path kRoot = VESKAR_BUILD_TREE;

sim::Scenario scenarioOf(std::size_t vessels)
{
    if (vessels <= kTetherShips)
        return bench::fleetScenario(vessels);  // too few for the tether and its payload
    sim::Scenario scenario = sim::readScenario(app::defaultScenario(kRoot));
    scenario.actions.clear();
    std::vector<sim::ScenarioVessel> all = bench::fleet(vessels - kTetherShips);
    all.insert(all.end(), scenario.vessels.begin(), scenario.vessels.end());
    scenario.vessels = std::move(all);
    return scenario;
}

void BM_WebFrame(benchmark::State& state)
{
    sim::ScenarioRun run(kRoot, scenarioOf(static_cast<std::size_t>(state.range(0))));
    run.host().step(0.1);
    const app::web::SessionState session{100.0, false, false, ""};
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string frame = app::web::frameJson(run.host(), session).dump();
        bytes = frame.size();
        benchmark::DoNotOptimize(frame.data());
    }
    const auto n = static_cast<double>(run.host().vesselCount());
    state.counters["vessels"] = n;
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["vessel_frame"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WebFrame)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
