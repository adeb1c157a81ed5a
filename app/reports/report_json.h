// A run's report as one JSON document (run_report_model.h): texts in UTF-8, numbers in SI
// units, an infinite figure (an open orbit's apoapsis and period) null.
#pragma once

#include <nlohmann/json.hpp>

#include "app/reports/run_report_model.h"

namespace app {

nlohmann::ordered_json reportJson(const RunReport& report);

}  // namespace app
