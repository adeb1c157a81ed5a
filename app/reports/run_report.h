// The report of a scenario run, filled from the host at the end and the run's record
// (run_report_model.h).
#pragma once

#include "app/reports/run_record.h"
#include "app/reports/run_report_model.h"
#include "sim/scenario/scenario_run.h"

namespace app {

// Throws std::runtime_error when a number the report gives is not finite, naming it (and
// its vessel): a report states what happened, never "nan" in place of it.
RunReport runReport(sim::ScenarioRun& run, const RunRecord& record, double step);

}  // namespace app
