#include "app/sweep/run_one.h"

#include <new>

#include "app/reports/run_record.h"
#include "app/reports/run_report.h"
#include "app/sweep/changes.h"
#include "app/sweep/row.h"
#include "sim/base/shown_text.h"

namespace app::sweep {

namespace {

// What stopped a run as its row says it: the scenario as the sweep names it, not where this
// machine keeps it, so that a row is the same wherever it was run.
std::string messageOf(const Plan& plan)
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return "out of memory: the run needs more memory than the system gives it";
    } catch (const std::exception& e) {
        std::string message = e.what();
        const std::string where = plan.scenarioFile.string();
        for (auto at = message.find(where); at != std::string::npos; at = message.find(where, at + plan.scenario.size()))
            message.replace(at, where.size(), plan.scenario);
        return sim::shownText(message, sim::kShownMessageLength);
    }
}

}  // namespace

LoadedScenario loadScenario(const std::filesystem::path& root, const Plan& plan)
{
    LoadedScenario loaded;
    try {
        loaded.run = std::make_unique<sim::ScenarioRun>(root, sim::readScenario(plan.scenarioFile));
    } catch (const std::exception&) {
        loaded.failure = messageOf(plan);
    }
    return loaded;
}

nlohmann::ordered_json runOne(LoadedScenario& loaded, const Plan& plan, std::size_t run)
{
    const std::vector<double> values = plan.valuesOf(run);
    if (!loaded.run)
        return errorRow(run, values, loaded.failure);
    try {
        sim::ScenarioRun& scenarioRun = *loaded.run;
        applyValues(scenarioRun.host(), plan, values);
        // Sampled as `run` samples without a plot, so that its figures are the same.
        RunRecord record(1.0, false);
        record.observe(scenarioRun.host());
        const double step = plan.stepOf(run);
        scenarioRun.run({step, plan.until ? *plan.until : -1.0}, [&](double) { record.observe(scenarioRun.host()); });
        record.finish(scenarioRun.host());
        return okRow(run, values, runReport(scenarioRun, record, step));
    } catch (const std::exception&) {
        return errorRow(run, values, messageOf(plan));
    }
}

}  // namespace app::sweep
