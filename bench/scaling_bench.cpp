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
//
// BM_RunCommandScaling: the whole of what `veskar-sim run FLEET --until T --csv FILE --json`
// does for the fleet alone, as a user runs it: reading the scenario file, making the
// vessels, the steps, the samples a second with their CSV rows, the report as JSON, the CSV
// file committed. Each iteration is one such run of kRunSteps steps.
//
// The counter `vessel_step` is the processor time per vessel and step [s].

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

#include "app/cli/commands.h"
#include "bench/fleet.h"
#include "sim/scenario/scenario.h"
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

constexpr int kRunSteps = 100;  // a run of 10 s: eleven samples, the start's included

// A folder of its own for the scenario file and the CSV, removed with it.
class ScratchFolder {
public:
    ScratchFolder()
        : path_(std::filesystem::temp_directory_path() / ("veskar-run-bench-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

void BM_RunCommandScaling(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    const ScratchFolder folder;
    const std::filesystem::path scenario = folder.path() / "fleet.scn";
    std::ofstream(scenario) << sim::formatScenario(bench::fleetScenario(n));
    app::RunCommandOptions options;
    options.scenario = scenario.string();
    options.step = kStep;
    options.until = kRunSteps * kStep;
    options.csv = (folder.path() / "tracks.csv").string();
    options.json = true;
    options.progress = false;
    std::size_t reportSize = 0;
    for (auto _ : state) {
        std::ostringstream report;
        if (app::runScenario(kRoot, options, report) != 0) {
            state.SkipWithError("the run failed");
            return;
        }
        reportSize = report.str().size();
    }
    benchmark::DoNotOptimize(reportSize);
    state.counters["vessels"] = static_cast<double>(n);
    state.counters["vessel_step"] = benchmark::Counter(static_cast<double>(n) * kRunSteps,
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_RunCommandScaling)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
