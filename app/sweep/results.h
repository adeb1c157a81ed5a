// A sweep's results, made from its rows in run order: sweep.csv and sweep.json (the same
// bytes however the runs were split or ordered in time: nothing in them depends on either),
// and the picture sweep.png (plot.h).
#pragma once

#include <filesystem>
#include <iosfwd>
#include <vector>

#include "app/sweep/plan.h"
#include "app/sweep/row.h"

namespace app::sweep {

std::string resultsCsv(const Plan& plan, const std::vector<Row>& rows);
std::string resultsJson(const Plan& plan, const std::vector<Row>& rows);

// Writes the three files into `dir`, each whole or not at all. Without gnuplot on the
// path the picture is left out, and `messages` says so.
void writeResults(const std::filesystem::path& dir, const Plan& plan, const std::vector<Row>& rows,
                  std::ostream& messages);

}  // namespace app::sweep
