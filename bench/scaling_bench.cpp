// One host step's cost per vessel as the number of vessels grows from 10 to 10,000: the
// host's work for a vessel should not depend on how many others there are.
//
// BM_HostStepScaling: the fleet of bench/fleet.h alone (free Payloads, some in pairs with
// their ports a little beyond capture distance, and QRM_Shades). BM_HostStepScalingTether:
// the same fleet listed before the default scenario's tether and payload, 9.5 s into that
// scenario (the plug-in's dialog open, not armed, the payload docked): the plug-in then
// looks its tether up among all the vessels before it in every step, through the host's
// handle checks, as it would in a crowded simulation.
//
// Each benchmark's host is built once, outside the timed loop; the loop is bare host steps.
// The counter `vessel_step` is the processor time per vessel and step [s].

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/cli/commands.h"
#include "bench/fleet.h"
#include "sim/scenario/scenario_run.h"

namespace {

constexpr double kStep = 0.1;           // the default scenario's step [s]
constexpr double kTetherStart = 9.5;    // dialog open since 5 s, armed at 10 s [s]
constexpr std::size_t kTetherShips = 2; // the default scenario's tether and payload

const std::filesystem::path kRoot = VESKAR_BUILD_TREE;

// What must not change while the benchmark steps, or it would measure other work: the
// ports joined, the visuals shown.
struct Sameness {
    std::size_t joinedPorts = 0;
    std::size_t visuals = 0;
    bool operator==(const Sameness&) const = default;
};

Sameness samenessOf(sim::Host& host)
{
    Sameness s;
    for (std::size_t i = 0; i < host.vesselCount(); ++i) {
        for (const auto& dock : host.vesselAt(i)->docks)
            s.joinedPorts += dock->mate != nullptr;
    }
    s.visuals = host.visuals().count();
    return s;
}

void hostSteps(benchmark::State& state, sim::ScenarioRun& run)
{
    sim::Host& host = run.host();
    host.step(kStep);  // the visuals in view of the camera are made at the end of a step
    const Sameness before = samenessOf(host);
    for (auto _ : state)
        host.step(kStep);
    benchmark::DoNotOptimize(host.simTime());
    if (!(samenessOf(host) == before)) {
        state.SkipWithError("ports joined or visuals came or went while the host stepped");
        return;
    }
    const auto n = static_cast<double>(host.vesselCount());
    state.counters["vessels"] = n;
    state.counters["vessel_step"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_HostStepScaling(benchmark::State& state)
{
    sim::ScenarioRun run(kRoot, bench::fleetScenario(static_cast<std::size_t>(state.range(0))));
    hostSteps(state, run);
}
BENCHMARK(BM_HostStepScaling)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_HostStepScalingTether(benchmark::State& state)
{
    sim::Scenario scenario = sim::readScenario(app::defaultScenario(kRoot));
    std::vector<sim::ScenarioVessel> vessels = bench::fleet(static_cast<std::size_t>(state.range(0)) - kTetherShips);
    vessels.insert(vessels.end(), scenario.vessels.begin(), scenario.vessels.end());
    scenario.vessels = std::move(vessels);
    sim::ScenarioRun run(kRoot, std::move(scenario));
    run.run({kStep, kTetherStart});
    hostSteps(state, run);
}
BENCHMARK(BM_HostStepScalingTether)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
