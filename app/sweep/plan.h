// A sweep: a scenario, an end time and parameters, each with its values; the runs are
// every combination of the values, the last parameter changing fastest. Read from a sweep
// file (JSON), whose form and ranges are checked here; what needs the scenario loaded
// (its vessels, their spin) is checked by checkPlan (changes.h).
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app::sweep {

enum class Quantity { Spin, Swing, Altitude, Mass, Step };

struct Parameter {
    std::string name;     // as the sweep file writes it: "Veskar1.spin", "step"
    std::string vessel;   // empty for "step"
    Quantity quantity = Quantity::Step;
    std::vector<double> values;  // in the parameter's unit (unitOf)
};

struct Plan {
    std::string scenario;                // as the sweep file names it
    std::filesystem::path scenarioFile;  // the file it names, found when read
    std::optional<double> until;         // [s]; none: the scenario's own end
    std::vector<Parameter> parameters;

    std::size_t runCount() const;
    // The value of each parameter in run `run` (from 1).
    std::vector<double> valuesOf(std::size_t run) const;
    // The step of run `run` [s]: its "step" parameter, else the program's default.
    double stepOf(std::size_t run) const;
};

inline constexpr std::size_t kMaxRuns = 1000000;
inline constexpr double kDefaultStep = 0.1;  // [s], as for `run`

// "deg/s", "deg", "km", "kg", "s".
const char* unitOf(Quantity quantity);

// Reads the sweep file; the scenario it names is found beside it first, then as `run`
// finds one (a file, or a path below root/Scenarios/). Throws sim::InputError naming the
// file and the line (for JSON that does not parse) or the JSON path of the problem
// ("/parameters/Veskar1.spin/count").
Plan readPlan(const std::filesystem::path& file, const std::filesystem::path& root);

// The plan as the sweep's folder keeps it, and back. What makes two sweeps the same
// (scenario as named, end, parameters and values) is planIdentity.
nlohmann::ordered_json planJson(const Plan& plan);
Plan planFromJson(const nlohmann::ordered_json& json, const std::filesystem::path& file);
nlohmann::ordered_json planIdentity(const Plan& plan);

}  // namespace app::sweep
