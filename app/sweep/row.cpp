/*
 * Makes a run's row as ordered JSON and turns rows into CSV text. okRow converts a RunReport:
 * metres to km, radians to degrees, texts through utf8Text, and non-finite or open-orbit figures
 * to null. errorRow fills the same keys with nulls, so both kinds of row have the keys that
 * checkRow requires when a row is read back. otherBodies gathers the set of bodies over all rows;
 * csvHeader and csvLine must be given that same list so that cells line up with columns.
 */
#include "app/sweep/row.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>

#include "app/shared/display_text.h"

namespace app::sweep {

namespace {

using Json = nlohmann::ordered_json;

// JSON has no NaN or infinity, so such figures become null, which a CSV cell then shows as empty.
Json finiteOrNull(double v)
{
    return std::isfinite(v) ? Json(v) : Json(nullptr);
}

Json orbitJson(const sim::Orbit& o)
{
    // Metres to km, so a periapsis of 400000 m is stored as 400; apoapsis and period are null for
    // an open orbit.
    return Json{{"periapsisAltitude", o.periapsisAltitude / 1000.0},
                {"apoapsisAltitude", o.bound ? finiteOrNull(o.apoapsisAltitude / 1000.0) : Json(nullptr)},
                {"eccentricity", o.eccentricity},
                {"period", o.bound ? finiteOrNull(o.period) : Json(nullptr)}};
}

// A docked whole is named by all its vessels, such as "Veskar1 + Canister".
std::string bodyName(const RunReport& report, const BodyAtEnd& body)
{
    std::string name;
    for (const std::size_t i : body.vessels)
        name += (name.empty() ? "" : " + ") + utf8Text(report.vessels[i].name);
    return name;
}

Json baseRow(std::size_t run, const std::vector<double>& values)
{
    return Json{{"run", run}, {"values", values}};
}

// A JSON string's text. (Compared as JSON with a text, GCC 12 warns of bounds it misreads.)
const std::string& textOf(const Json& j)
{
    return j.get_ref<const std::string&>();
}

// A JSON value as a CSV cell: numbers to 12 significant digits, null empty.
std::string cell(const Json& v)
{
    if (v.is_null())
        return "";
    if (v.is_string())
        return csvField(v.get<std::string>());
    if (v.is_number_integer() || v.is_number_unsigned())
        return v.dump();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.12g", v.get<double>());
    return buf;
}

// These two lists correspond entry by entry, so each header column sits over its cell.
const char* const kOrbitKeys[] = {"periapsisAltitude", "apoapsisAltitude", "eccentricity", "period"};
const char* const kOrbitColumns[] = {"periapsis [km]", "apoapsis [km]", "eccentricity [-]", "period [s]"};

// Always four cells, empty ones when there is no orbit, so every line has as many cells as the
// header.
void orbitCells(std::string& line, const Json& orbit)
{
    for (const char* key : kOrbitKeys)
        line += "," + (orbit.is_null() ? std::string() : cell(orbit.at(key)));
}

}  // namespace

Row okRow(std::size_t run, const std::vector<double>& values, const RunReport& report)
{
    Json row = baseRow(run, values);
    row["status"] = "ok";
    row["message"] = "";
    std::string payload;
    if (report.release) {
        const ReleaseReport& r = *report.release;
        // Kept to leave the payload's own body out of "others"; it stays empty when nothing was
        // released.
        payload = r.payload;
        row["release"] = Json{{"time", r.time},
                              {"angle", r.angle * 180.0 / std::numbers::pi},
                              {"tether", utf8Text(r.tether)},
                              {"payload", utf8Text(r.payload)}};
        row["payloadOrbit"] = orbitJson(r.payloadOrbitAfter);
    } else {
        row["release"] = nullptr;
        row["payloadOrbit"] = nullptr;
    }
    row["others"] = Json::array();
    for (const BodyAtEnd& b : report.bodies) {
        // A body is the payload's when any of its vessels has the payload's name; with no release,
        // every body is listed.
        const bool payloadsOwn = !payload.empty() && std::any_of(b.vessels.begin(), b.vessels.end(), [&](std::size_t i) {
            return report.vessels[i].name == payload;
        });
        if (!payloadsOwn)
            row["others"].push_back(Json{{"body", bodyName(report, b)}, {"orbit", orbitJson(b.body.orbit)}});
    }
    return row;
}

Row errorRow(std::size_t run, const std::vector<double>& values, const std::string& message)
{
    Json row = baseRow(run, values);
    row["status"] = "error";
    row["message"] = utf8Text(message);
    row["release"] = nullptr;
    row["payloadOrbit"] = nullptr;
    row["others"] = Json::array();
    return row;
}

void checkRow(const Row& row, const Plan& plan, std::size_t run)
{
    // Values must equal valuesOf(run) exactly, so a row kept from a sweep with different values is
    // rejected.
    if (!row.is_object() || !row.contains("run") || row["run"] != run)
        throw std::runtime_error("not the row of run " + std::to_string(run));
    if (!row.contains("values") || row["values"] != Json(plan.valuesOf(run)))
        throw std::runtime_error("the values of run " + std::to_string(run) + " are not the plan's");
    for (const char* key : {"status", "message", "release", "payloadOrbit", "others"}) {
        if (!row.contains(key))
            throw std::runtime_error(std::string("run ") + std::to_string(run) + " has no \"" + key + "\"");
    }
    if (!row["status"].is_string() || (textOf(row["status"]) != "ok" && textOf(row["status"]) != "error"))
        throw std::runtime_error("run " + std::to_string(run) + " has a status neither \"ok\" nor \"error\"");
}

bool failedRow(const Row& row)
{
    // at throws when there is no status, and get_ref throws a type_error when the status is not a
    // string.
    return textOf(row.at("status")) == "error";
}

// Names are kept in first-seen order with duplicates skipped, so the same rows always give the
// same columns.
std::vector<std::string> otherBodies(const std::vector<Row>& rows)
{
    std::vector<std::string> names;
    for (const Row& row : rows) {
        for (const Json& b : row["others"]) {
            const std::string name = b["body"].get<std::string>();
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        }
    }
    return names;
}

std::string csvHeader(const Plan& plan, const std::vector<std::string>& bodies)
{
    std::string line = "run";
    for (const Parameter& p : plan.parameters)
        line += "," + csvField(p.name + " [" + unitOf(p.quantity) + "]");
    // Four release cells follow status and message: time, angle, tether (shown as "released by"),
    // then payload.
    line += ",status,message,release time [s],payload angle [deg],released by,payload";
    for (const char* column : kOrbitColumns)
        line += std::string(",payload ") + column;
    for (const std::string& b : bodies) {
        for (const char* column : kOrbitColumns)
            line += "," + csvField(b + " " + column);
    }
    return line + "\n";
}

std::string csvLine(const Row& row, const std::vector<std::string>& bodies)
{
    std::string line = cell(row["run"]);
    for (const Json& v : row["values"])
        line += "," + cell(v);
    line += "," + cell(row["status"]) + "," + cell(row["message"]);
    const Json& r = row["release"];
    // Same order as the header's release columns; with no release, four empty cells.
    for (const char* key : {"time", "angle", "tether", "payload"})
        line += "," + (r.is_null() ? std::string() : cell(r[key]));
    orbitCells(line, row["payloadOrbit"]);
    for (const std::string& name : bodies) {
        const auto& others = row["others"];
        // Looked up by name; a body that this row lacks gets four empty cells.
        const auto it = std::find_if(others.begin(), others.end(), [&](const Json& b) { return textOf(b["body"]) == name; });
        orbitCells(line, it == others.end() ? Json(nullptr) : (*it)["orbit"]);
    }
    return line + "\n";
}

}  // namespace app::sweep
