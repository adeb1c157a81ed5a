// One run of a sweep, in the process made for it: the scenario as loaded once for the whole
// sweep (this process's own copy of it), the run's values set (changes.h), run to the end
// as `run` runs it, and its row made (row.h).
#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/sweep/plan.h"
#include "sim/scenario/scenario_run.h"

namespace app::sweep {

// The sweep's scenario, loaded: the run every run starts from, or what stopped it loading.
struct LoadedScenario {
    std::unique_ptr<sim::ScenarioRun> run;
    std::string failure;  // when `run` is empty: the message each run's row carries
};

// Loads the plan's scenario; never throws for a scenario that does not load.
LoadedScenario loadScenario(const std::filesystem::path& root, const Plan& plan);

// The row of run `run` (from 1), changing and running `loaded`: "ok" with its results, or
// "error" with the message of what stopped it (the scenario that did not load, a change
// that could not be made, a run the host stopped).
nlohmann::ordered_json runOne(LoadedScenario& loaded, const Plan& plan, std::size_t run);

}  // namespace app::sweep
