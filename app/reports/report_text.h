// A run's report as text for a person (run_report_model.h): UTF-8, units on every figure,
// the control characters of every text shown and long texts cut, as the terminal shows them.
#pragma once

#include <string>

#include "app/reports/run_report_model.h"

namespace app {

std::string reportText(const RunReport& report);

}  // namespace app
