// A sweep's picture, sweep.png, drawn by gnuplot (run without a shell; every text a quoted
// gnuplot string): the released payload's apoapsis and periapsis altitudes against the
// first parameter that varies, or, when two or more vary, a heat map of the apoapsis over
// the first two (the others at their first values). Titled with the scenario as the sweep
// names it and what was swept, keys below the data, in the run plots' colours.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/sweep/plan.h"
#include "app/sweep/row.h"

namespace app::sweep {

// The gnuplot script that draws into `picture`, its data inline.
std::string sweepPlotScript(const Plan& plan, const std::vector<Row>& rows, const std::filesystem::path& picture);

// Draws it into `file`, whole or not at all. Throws std::runtime_error when gnuplot fails.
void writeSweepPlot(const Plan& plan, const std::vector<Row>& rows, const std::filesystem::path& file);

}  // namespace app::sweep
