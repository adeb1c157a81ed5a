/*
 * Turns a sweep's rows into its three outputs. The CSV is a header and one line per row, with one
 * group of orbit columns for each other body found across all the rows. The JSON is the plan's
 * identity followed by the run and failure counts and the rows themselves. The picture comes from
 * plot.h.
 */
#include "app/sweep/results.h"

#include <ostream>

#include "app/shared/display_text.h"
#include "app/outputs/external_program.h"
#include "app/outputs/output_file.h"
#include "app/sweep/plot.h"

namespace app::sweep {

std::string resultsCsv(const Plan& plan, const std::vector<Row>& rows)
{
    const std::vector<std::string> bodies = otherBodies(rows);
    std::string text = csvHeader(plan, bodies);
    for (const Row& row : rows)
        text += csvLine(row, bodies);
    return text;
}

std::string resultsJson(const Plan& plan, const std::vector<Row>& rows)
{
    // The identity's keys come first, and ordered_json keeps the added keys after them.
    nlohmann::ordered_json j = planIdentity(plan);
    std::size_t failed = 0;
    for (const Row& row : rows)
        failed += failedRow(row) ? 1 : 0;
    j["runs"] = rows.size();
    j["failed"] = failed;
    j["rows"] = rows;
    return jsonWithoutControls(j.dump(2)) + "\n";
}

void writeResults(const std::filesystem::path& dir, const Plan& plan, const std::vector<Row>& rows, std::ostream& messages)
{
    writeFileAtomically(dir / "sweep.csv", resultsCsv(plan, rows));
    writeFileAtomically(dir / "sweep.json", resultsJson(plan, rows));
    // Checked first, so that a missing gnuplot gives a message while the CSV and JSON are already
    // written, not an exception.
    if (!findOnPath("gnuplot")) {
        messages << "veskar-sim: no gnuplot on the PATH: " << (dir / "sweep.png").string()
                 << " not drawn (tools/setup installs it)\n";
        return;
    }
    writeSweepPlot(plan, rows, dir / "sweep.png");
}

}  // namespace app::sweep
