// One run of a sweep, in the process that asks for it: the scenario loaded, the run's
// values set (changes.h), run to the end as `run` runs it, and its row made (row.h).
#pragma once

#include <cstddef>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "app/sweep/plan.h"

namespace app::sweep {

// The row of run `run` (from 1): "ok" with its results, or "error" with the message of
// what stopped it (a change that could not be made, a run the host stopped).
nlohmann::ordered_json runOne(const std::filesystem::path& root, const Plan& plan, std::size_t run);

}  // namespace app::sweep
