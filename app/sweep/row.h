// A sweep's row: what one run gave, as JSON (the form the sweep's folder keeps each run
// in, and sweep.json lists them in) and as a CSV line. Altitudes [km above the Earth's
// mean radius], periods [s], angles [deg], times [s]; texts UTF-8.
//
//   {"run": 3, "values": [0.68], "status": "ok" | "error", "message": "",
//    "release": {"time", "angle", "tether", "payload"} | null,
//    "payloadOrbit": ORBIT | null,
//    "others": [{"body": "Veskar1" | "Veskar1 + Canister", "orbit": ORBIT}...]}
//   ORBIT: {"periapsisAltitude", "apoapsisAltitude" (null when open), "eccentricity",
//           "period" (null when open)}
//
// `others` are the free vessels and docked wholes at the end, but the released payload's.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/reports/run_report_model.h"
#include "app/sweep/plan.h"

namespace app::sweep {

using Row = nlohmann::ordered_json;

Row okRow(std::size_t run, const std::vector<double>& values, const RunReport& report);
Row errorRow(std::size_t run, const std::vector<double>& values, const std::string& message);

// Throws std::runtime_error saying what is wrong when `row` is not a row of run `run` of
// `plan`.
void checkRow(const Row& row, const Plan& plan, std::size_t run);

// Whether the row's status is "error".
bool failedRow(const Row& row);

// The CSV's header and lines. `bodies` are the names of the other bodies that get
// columns: every one some row has, in the order they first come in the rows.
std::vector<std::string> otherBodies(const std::vector<Row>& rows);
std::string csvHeader(const Plan& plan, const std::vector<std::string>& bodies);
std::string csvLine(const Row& row, const std::vector<std::string>& bodies);

}  // namespace app::sweep
