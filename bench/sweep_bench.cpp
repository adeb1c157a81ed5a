// What a sweep costs: runs per second of the bundled scenario (200 s at 0.1 s, its release
// at 62.7 s) through `veskar-sim sweep` with 1 and 2 jobs (the whole command: the program
// started, the sweep file and scenario checked, the runs, sweep.csv, sweep.json and the plot
// drawn by gnuplot), and what a sweep adds to each run (its process forked, its row written
// and read back) against the run itself (BM_SweepRunProcess less BM_SweepRunItself).
// Wall-clock times: the work is in other processes.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/sweep/folder.h"
#include "app/sweep/jobs.h"
#include "app/sweep/plan.h"
#include "app/reports/run_record.h"
#include "app/reports/run_report.h"
#include "app/sweep/changes.h"
#include "app/sweep/row.h"
#include "sim/base/input_file.h"
#include "sim/scenario/scenario_run.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 200;  // runs of a sweep in BM_Sweep: a design question's hundreds

// Runs the program with `args`, its output to /dev/null; throws unless it exits with 0.
void runProgram(std::vector<std::string> args)
{
    args.insert(args.begin(), VESKAR_SIM);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    int status = 0;
    if (started != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("veskar-sim failed");
}

class Scratch {
public:
    Scratch() : dir_(fs::temp_directory_path() / ("veskar-sweep-bench-" + std::to_string(::getpid()))) {}
    ~Scratch() { fs::remove_all(dir_); }
    // `until` [s]: the end, or the scenario's own when negative.
    fs::path sweepFile(int runs, double until = -1.0) const
    {
        fs::create_directories(dir_);
        const fs::path file = dir_ / "sweep.json";
        std::ofstream(file) << R"({"scenario": "Veskar/payload-release.scn", )"
                            << (until >= 0.0 ? R"("until": )" + std::to_string(until) + ", " : std::string())
                            << R"("parameters": {"Veskar1.spin": )"
                            << (runs == 1 ? std::string("[0.8594366926962348]")
                                          : R"({"from": 0.8, "to": 0.9, "count": )" + std::to_string(runs) + "}")
                            << "}}";
        return file;
    }
    fs::path out() const { return dir_ / "out"; }

private:
    fs::path dir_;
};

void BM_Sweep(benchmark::State& state)
{
    const Scratch scratch;
    const fs::path file = scratch.sweepFile(kRuns);
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(scratch.out());
        state.ResumeTiming();
        runProgram({"sweep", file.string(), "--out", scratch.out().string(), "--jobs", std::to_string(state.range(0))});
    }
    state.counters["runs_per_s"] =
        benchmark::Counter(static_cast<double>(kRuns) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Sweep)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// One run as a sweep runs it: forked from the spawner that loaded the scenario (started
// outside the timing, as a sweep starts it once), its row written as a new file and read
// back. `until`: as Scratch::sweepFile takes it.
void runProcess(benchmark::State& state, double until)
{
    const Scratch scratch;
    const app::sweep::Plan plan = app::sweep::readPlan(scratch.sweepFile(1, until), VESKAR_BUILD_TREE);
    const app::sweep::Folder folder(scratch.out(), plan, {}, false);
    app::sweep::Jobs jobs(VESKAR_BUILD_TREE, plan, folder.path(), 1);
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(folder.rowFile(1));
        state.ResumeTiming();
        jobs.start(1, folder.messagesFile(1));
        const std::optional<app::sweep::Ended> ended = jobs.waitNext();
        if (!ended || !ended->ok)
            throw std::runtime_error("the run failed");
        const app::sweep::Row row = app::sweep::Row::parse(sim::readInputText(folder.rowFile(1), "row"));
        app::sweep::checkRow(row, plan, 1);
        benchmark::DoNotOptimize(row);
    }
}

void BM_SweepRunProcess(benchmark::State& state)
{
    runProcess(state, -1.0);
}
BENCHMARK(BM_SweepRunProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with a run of one step: what a run's process costs whatever the run.
void BM_SweepOneStepProcess(benchmark::State& state)
{
    runProcess(state, 0.1);
}
BENCHMARK(BM_SweepOneStepProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// The run itself: the same run in this process, its host set up (modules loaded, scenario
// loaded, values set) and torn down outside the timing; the run, its report and its row timed.
void BM_SweepRunItself(benchmark::State& state)
{
    const Scratch scratch;
    const app::sweep::Plan plan = app::sweep::readPlan(scratch.sweepFile(1), VESKAR_BUILD_TREE);
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<sim::ScenarioRun>(VESKAR_BUILD_TREE, sim::readScenario(plan.scenarioFile));
        app::sweep::applyValues(run->host(), plan, plan.valuesOf(1));
        app::RunRecord record(1.0, false);
        record.observe(run->host());
        state.ResumeTiming();
        run->run({plan.stepOf(1), -1.0}, [&](double) { record.observe(run->host()); });
        record.finish(run->host());
        benchmark::DoNotOptimize(app::sweep::okRow(1, plan.valuesOf(1), app::runReport(*run, record, plan.stepOf(1))));
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SweepRunItself)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
