/*
 * Reads a sweep file into a Plan and numbers its runs. readPlan checks the JSON object key by key
 * and turns each parameter name into a vessel and quantity. It expands each parameter's values
 * from a list or an evenly spaced range, bounds them by quantity, caps the product of the value
 * counts and resolves the scenario file. A Plan numbers runs from 1 over every combination of
 * values, the last parameter varying fastest. planIdentity and planJson write a plan for a sweep's
 * folder, and planFromJson reads it back.
 */
#include "app/sweep/plan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "app/cli/scenario_lookup.h"
#include "sim/base/errors.h"
#include "sim/base/input_file.h"
#include "sim/base/shown_text.h"
#include "sim/scenario/scenario.h"
#include "sim/scenario/step_range.h"

namespace app::sweep {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr std::size_t kMaxValues = 10000;  // of one parameter

// What a parameter's values may be: a sweep beyond these is a mistyped file.
struct Bounds {
    double min;
    bool minIncluded;
    double max;
};
Bounds boundsOf(Quantity q)
{
    switch (q) {
    case Quantity::Spin: return {0.0, true, sim::kMaxSpinRate};
    case Quantity::Swing: return {-360.0, true, 360.0};
    case Quantity::Altitude: return {0.0, false, 1e6};  // [km]: within the scenario's bound on positions
    case Quantity::Mass: return {0.0, false, 1e12};
    case Quantity::Step: return {sim::kMinStep, true, sim::kMaxStep};
    }
    return {0.0, true, 0.0};
}

[[noreturn]] void fail(const fs::path& file, const std::string& where, const std::string& problem)
{
    throw sim::InputError(file, "at " + (where.empty() ? std::string("/") : where) + ": " + problem);
}

// A key as a step of a JSON pointer.
std::string pointerStep(const std::string& key)
{
    // Escapes "~" as "~0" and "/" as "~1", as JSON pointers do, so a key holding a slash still
    // names one step: "a/b" gives "/a~1b".
    std::string out = "/";
    for (const char c : key)
        out += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
    return out;
}

std::string number(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// "Veskar1.spin" -> vessel and quantity; "step". False for anything else.
bool parseName(const std::string& name, Parameter& p)
{
    p.name = name;
    if (name == "step") {
        p.quantity = Quantity::Step;
        return true;
    }
    // The last dot splits the name, so a vessel name may itself hold dots: "A.B.spin" is vessel
    // "A.B" with quantity spin. ".spin" and a name with no dot are refused, and so is
    // "Veskar1.step", since step is no vessel's quantity.
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return false;
    p.vessel = name.substr(0, dot);
    const std::string kind = name.substr(dot + 1);
    const std::pair<const char*, Quantity> kinds[] = {{"spin", Quantity::Spin}, {"swing", Quantity::Swing},
                                                      {"altitude", Quantity::Altitude}, {"mass", Quantity::Mass}};
    for (const auto& [word, q] : kinds) {
        if (kind == word) {
            p.quantity = q;
            return true;
        }
    }
    return false;
}

double finiteNumber(const Json& j, const fs::path& file, const std::string& where)
{
    if (!j.is_number() || !std::isfinite(j.get<double>()))
        fail(file, where, "expected a number, not " + sim::excerpt(j.dump()));
    return j.get<double>();
}

std::vector<double> valuesOf(const Json& j, const fs::path& file, const std::string& where)
{
    std::vector<double> values;
    if (j.is_array()) {
        if (j.empty())
            fail(file, where, "the list of values is empty");
        if (j.size() > kMaxValues)
            fail(file, where, "more than " + std::to_string(kMaxValues) + " values");
        for (std::size_t i = 0; i < j.size(); ++i)
            values.push_back(finiteNumber(j[i], file, where + "/" + std::to_string(i)));
        return values;
    }
    if (!j.is_object())
        fail(file, where, "expected a list of values or {\"from\": a, \"to\": b, \"count\": n}");
    for (const auto& [key, v] : j.items()) {
        if (key != "from" && key != "to" && key != "count")
            fail(file, where + pointerStep(key), "unknown key (a range has \"from\", \"to\" and \"count\")");
    }
    for (const char* key : {"from", "to", "count"}) {
        if (!j.contains(key))
            fail(file, where, std::string("the range has no \"") + key + "\"");
    }
    const double from = finiteNumber(j["from"], file, where + "/from");
    const double to = finiteNumber(j["to"], file, where + "/to");
    const Json& c = j["count"];
    // is_number_integer rules out 2.5 and "3"; the bounds keep count from 1 to kMaxValues.
    if (!c.is_number_integer() || c.get<long long>() < 1 || c.get<long long>() > static_cast<long long>(kMaxValues))
        fail(file, where + "/count", "expected a whole number from 1 to " + std::to_string(kMaxValues) + ", not " +
                                         sim::excerpt(c.dump()));
    const auto count = static_cast<std::size_t>(c.get<long long>());
    // A single value is allowed only when the range's ends agree. A from greater than to is
    // allowed and gives falling values.
    if (count == 1 && from != to)
        fail(file, where + "/count", "one value cannot go from " + number(from) + " to " + number(to));
    // Value i is from + (to − from)·i/(count − 1), with the last set to `to` exactly so rounding
    // never misses the end: from 0, to 1, count 5 gives 0, 0.25, 0.5, 0.75, 1. With count 1 the
    // only value is `to`, so the division by count − 1 = 0 is never reached.
    for (std::size_t i = 0; i < count; ++i)
        values.push_back(i + 1 == count ? to : from + (to - from) * (static_cast<double>(i) / static_cast<double>(count - 1)));
    return values;
}

void checkBounds(const Parameter& p, const fs::path& file, const std::string& where)
{
    const Bounds b = boundsOf(p.quantity);
    for (const double v : p.values) {
        // An excluded minimum refuses the bound itself: a mass or altitude of 0 is refused, while
        // a spin of 0 is taken.
        if (v < b.min || (v == b.min && !b.minIncluded) || v > b.max)
            fail(file, where,
                 number(v) + " " + unitOf(p.quantity) + " is out of range: " + p.name + " must be " +
                     (b.minIncluded ? "from " : "above ") + number(b.min) + " to " + number(b.max) + " " +
                     unitOf(p.quantity));
    }
}

fs::path findScenarioOf(const std::string& given, const fs::path& sweepFile, const fs::path& root)
{
    // A relative name is looked for beside the sweep file first. An absolute name, or one not
    // found there, goes to findScenario under `root`, and its error is reported at /scenario.
    const fs::path beside = sweepFile.parent_path() / given;
    std::error_code ec;
    if (fs::path(given).is_relative() && fs::is_regular_file(beside, ec))
        return fs::absolute(beside);
    try {
        return fs::absolute(findScenario(root, given));
    } catch (const std::exception& e) {
        fail(sweepFile, "/scenario", e.what());
    }
}

}  // namespace

const char* unitOf(Quantity q)
{
    switch (q) {
    case Quantity::Spin: return "deg/s";
    case Quantity::Swing: return "deg";
    case Quantity::Altitude: return "km";
    case Quantity::Mass: return "kg";
    case Quantity::Step: return "s";
    }
    return "";
}

std::size_t Plan::runCount() const
{
    // The product starts at 1, the empty product. readPlan checks the same product as a double
    // against kMaxRuns before a plan is used.
    std::size_t n = 1;
    for (const Parameter& p : parameters)
        n *= p.values.size();
    return n;
}

std::vector<double> Plan::valuesOf(std::size_t run) const
{
    std::vector<double> values(parameters.size());
    // Reads run − 1 as a number with one digit per parameter, each in the base of that parameter's
    // value count, the last parameter being the lowest digit. With A of 3 values and B of 2, run 4
    // gives rest 3: B takes 3 mod 2 = 1, rest becomes 1, and A takes 1 mod 3 = 1, so run 4 is
    // (A[1], B[1]). run must be from 1 to runCount().
    std::size_t rest = run - 1;
    for (std::size_t i = parameters.size(); i-- > 0;) {
        values[i] = parameters[i].values[rest % parameters[i].values.size()];
        rest /= parameters[i].values.size();
    }
    return values;
}

double Plan::stepOf(std::size_t run) const
{
    const std::vector<double> values = valuesOf(run);
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        // The first step parameter gives the run's step; with none, every run uses kDefaultStep.
        if (parameters[i].quantity == Quantity::Step)
            return values[i];
    }
    return kDefaultStep;
}

Plan readPlan(const fs::path& file, const fs::path& root)
{
    const std::string text = sim::readInputText(file, "sweep file");
    Json j;
    try {
        j = Json::parse(text);
    } catch (const Json::parse_error& e) {
        const std::size_t upTo = std::min<std::size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
        const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(upTo), '\n'));
        std::string why = e.what();
        // Drops the library's exception id and position that come before "syntax error", since the
        // line is given separately.
        if (const auto at = why.find("syntax error"); at != std::string::npos)
            why = why.substr(at);
        throw sim::InputError(file, line, "not JSON: " + why);
    }
    if (!j.is_object())
        fail(file, "", "a sweep file is one JSON object with \"scenario\", \"parameters\" and, if wanted, \"until\"");
    for (const auto& [key, v] : j.items()) {
        if (key != "scenario" && key != "until" && key != "parameters")
            fail(file, pointerStep(key), "unknown key (a sweep has \"scenario\", \"until\" and \"parameters\")");
    }
    Plan plan;
    if (!j.contains("scenario") || !j["scenario"].is_string() || j["scenario"].get<std::string>().empty())
        fail(file, "/scenario", "expected the scenario's file name (a path, or one below Scenarios/)");
    plan.scenario = j["scenario"].get<std::string>();
    if (j.contains("until") && !j["until"].is_null()) {
        const double until = finiteNumber(j["until"], file, "/until");
        if (until < 0.0 || until > sim::kMaxTime)
            fail(file, "/until", "the end time must be from 0 to " + number(sim::kMaxTime) + " s, not " + number(until));
        plan.until = until;
    }
    if (!j.contains("parameters") || !j["parameters"].is_object() || j["parameters"].empty())
        fail(file, "/parameters", "expected an object of parameters, each with its values (\"Veskar1.spin\": [0.8, 0.9])");
    // ordered_json keeps the parameters in the file's order, which fixes each run's number through
    // Plan::valuesOf.
    for (const auto& [name, values] : j["parameters"].items()) {
        const std::string where = "/parameters" + pointerStep(name);
        Parameter p;
        if (!parseName(name, p))
            fail(file, where, "unknown parameter " + sim::excerpt(name) +
                                  " (VESSEL.spin, VESSEL.swing, VESSEL.altitude, VESSEL.mass or step)");
        p.values = valuesOf(values, file, where);
        checkBounds(p, file, where);
        plan.parameters.push_back(std::move(p));
    }
    // The counts are multiplied as doubles, so a product too large for size_t is still caught:
    // five parameters of 10000 values give 1e20 runs.
    double runs = 1.0;
    for (const Parameter& p : plan.parameters)
        runs *= static_cast<double>(p.values.size());
    if (runs > static_cast<double>(kMaxRuns))
        fail(file, "/parameters", number(runs) + " runs; a sweep has at most " + std::to_string(kMaxRuns));
    // The scenario is resolved only after every other check, so a mistyped file is reported before
    // any scenario lookup.
    plan.scenarioFile = findScenarioOf(plan.scenario, file, root);
    return plan;
}

Json planIdentity(const Plan& plan)
{
    Json j;
    j["scenario"] = plan.scenario;
    j["until"] = plan.until ? Json(*plan.until) : Json(nullptr);
    j["parameters"] = Json::array();
    for (const Parameter& p : plan.parameters)
        j["parameters"].push_back(Json{{"name", p.name}, {"unit", unitOf(p.quantity)}, {"values", p.values}});
    return j;
}

Json planJson(const Plan& plan)
{
    Json j = planIdentity(plan);
    j["scenarioFile"] = plan.scenarioFile.string();
    return j;
}

Plan planFromJson(const Json& j, const fs::path& file)
{
    try {
        Plan plan;
        plan.scenario = j.at("scenario").get<std::string>();
        // at() throws for a missing key and get<> for a wrong type; the catches below turn both
        // into an InputError naming the file.
        plan.scenarioFile = j.at("scenarioFile").get<std::string>();
        if (!j.at("until").is_null())
            plan.until = j.at("until").get<double>();
        for (const Json& pj : j.at("parameters")) {
            Parameter p;
            if (!parseName(pj.at("name").get<std::string>(), p))
                throw std::runtime_error("unknown parameter");
            p.values = pj.at("values").get<std::vector<double>>();
            if (p.values.empty())
                throw std::runtime_error("no values");
            plan.parameters.push_back(std::move(p));
        }
        return plan;
    } catch (const nlohmann::json::exception& e) {
        throw sim::InputError(file, std::string("not a sweep's plan: ") + e.what());
    } catch (const std::runtime_error& e) {
        throw sim::InputError(file, std::string("not a sweep's plan: ") + e.what());
    }
}

}  // namespace app::sweep
