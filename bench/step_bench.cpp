// Per-step costs of the default payload-release scenario, each beside its floor, and the
// scenario's throughput in simulated seconds per wall-clock second.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/cli/commands.h"
#include "bench/floor_inputs.h"
#include "sim/scenario/scenario_run.h"

namespace {

constexpr double kStep = 0.1;  // the default scenario's step [s]

std::unique_ptr<sim::ScenarioRun> defaultRun()
{
    const std::filesystem::path root = VESKAR_BUILD_TREE;
    return std::make_unique<sim::ScenarioRun>(root, sim::readScenario(app::defaultScenario(root)));
}

// The default scenario run to `t` [s] with its actions; the benchmarks take it on from there
// with bare host steps, without the actions.
std::unique_ptr<sim::ScenarioRun> runTo(double t)
{
    auto run = defaultRun();
    run->run({kStep, t});
    return run;
}

// 11 s in: dialog open and armed, payload docked, well before the release at 62.7 s.
std::unique_ptr<sim::ScenarioRun> armedRun()
{
    return runTo(11.0);
}

void BM_TetherPreStep(benchmark::State& state)
{
    auto run = armedRun();
    VESSEL2* tether = run->host().findVessel("Veskar1")->callbacks();
    for (auto _ : state)
        tether->clbkPreStep(11.0, kStep, 61000.5);
    benchmark::DoNotOptimize(run->host().findVessel("Veskar1")->beacons[0]->size);
}
BENCHMARK(BM_TetherPreStep);

void BM_TetherPreStepFloor(benchmark::State& state)
{
    auto run = armedRun();
    const bench::World world = bench::worldOf(run->host());
    bench::Lights lights = bench::lightsOf(run->host());
    for (auto _ : state) {
        bench::lightsFloor(world, lights);
        benchmark::DoNotOptimize(lights.size.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TetherPreStepFloor);

void BM_PluginPreStep(benchmark::State& state)
{
    auto run = armedRun();
    sim::Host& host = run->host();
    for (auto _ : state)
        host.plugins().preStep(11.0, kStep, 61000.5);
}
BENCHMARK(BM_PluginPreStep);

// The plug-in's state cycles as the plug-in's does: the same angle every call, and the
// text written whenever the refresh timer has gathered 0.1 s.
void BM_PluginPreStepFloor(benchmark::State& state)
{
    auto run = armedRun();
    const bench::World world = bench::worldOf(run->host());
    bench::PluginState plugin = bench::pluginOf(run->host(), true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench::pluginFloor(world, plugin, kStep));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PluginPreStepFloor);

// Host steps from `start` [s] on, which must keep the number of rigid bodies the host
// steps (a release or a capture in between would change what is measured).
void hostSteps(benchmark::State& state, double start)
{
    auto run = runTo(start);
    sim::Host& host = run->host();
    const std::size_t bodies = bench::bodiesOf(host).size();
    for (auto _ : state)
        host.step(kStep);
    benchmark::DoNotOptimize(host.simTime());
    if (bench::bodiesOf(host).size() != bodies)
        state.SkipWithError("the number of bodies changed while the host stepped");
    state.counters["bodies"] = static_cast<double>(bodies);
}

// One host step's unavoidable arithmetic, on as many rigid bodies as the host steps.
void hostStepFloors(benchmark::State& state, double start)
{
    auto run = runTo(start);
    bench::HostStep step = bench::hostStepOf(run->host(), false);  // armed at neither start
    for (auto _ : state) {
        bench::hostStepFloor(step, kStep);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(step.world.vessels.data());
    state.counters["bodies"] = static_cast<double>(step.bodies.size());
}

// Before the release: 9.5 s in, the dialog open but not yet armed, so that the payload
// stays docked however many steps the benchmark takes. One body: tether and payload.
constexpr double kDockedStart = 9.5;
// After the release at 62.7 s: two free bodies, the dialog open without a payload.
constexpr double kReleasedStart = 70.0;

void BM_HostStep(benchmark::State& state)
{
    hostSteps(state, kDockedStart);
}
BENCHMARK(BM_HostStep);

void BM_HostStepFloor(benchmark::State& state)
{
    hostStepFloors(state, kDockedStart);
}
BENCHMARK(BM_HostStepFloor);

void BM_HostStepReleased(benchmark::State& state)
{
    hostSteps(state, kReleasedStart);
}
BENCHMARK(BM_HostStepReleased);

void BM_HostStepReleasedFloor(benchmark::State& state)
{
    hostStepFloors(state, kReleasedStart);
}
BENCHMARK(BM_HostStepReleasedFloor);

// The whole default scenario (200 s at 0.1 s), as simulated seconds per wall second.
void BM_DefaultScenarioThroughput(benchmark::State& state)
{
    double simulated = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = defaultRun();
        state.ResumeTiming();
        run->run({kStep, -1.0});
        simulated += run->host().simTime();
    }
    state.counters["sim_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DefaultScenarioThroughput)->Unit(benchmark::kMillisecond);

}  // namespace
