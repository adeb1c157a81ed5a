#include "app/sweep/run_one.h"

#include <exception>
#include <new>

#include "app/reports/run_record.h"
#include "app/reports/run_report.h"
#include "app/sweep/changes.h"
#include "app/sweep/row.h"
#include "sim/base/shown_text.h"
#include "sim/scenario/scenario_run.h"

namespace app::sweep {

nlohmann::ordered_json runOne(const std::filesystem::path& root, const Plan& plan, std::size_t run)
{
    const std::vector<double> values = plan.valuesOf(run);
    try {
        sim::ScenarioRun scenarioRun(root, sim::readScenario(plan.scenarioFile));
        applyValues(scenarioRun.host(), plan, values);
        // Sampled as `run` samples without a plot, so that its figures are the same.
        RunRecord record(1.0, false);
        record.observe(scenarioRun.host());
        const double step = plan.stepOf(run);
        scenarioRun.run({step, plan.until ? *plan.until : -1.0}, [&](double) { record.observe(scenarioRun.host()); });
        record.finish(scenarioRun.host());
        return okRow(run, values, runReport(scenarioRun, record, step));
    } catch (const std::bad_alloc&) {
        return errorRow(run, values, "out of memory: the run needs more memory than the system gives it");
    } catch (const std::exception& e) {
        // The scenario as the sweep names it, not where this machine keeps it: a row is the
        // same wherever it was run.
        std::string message = e.what();
        const std::string where = plan.scenarioFile.string();
        for (auto at = message.find(where); at != std::string::npos; at = message.find(where, at + plan.scenario.size()))
            message.replace(at, where.size(), plan.scenario);
        return errorRow(run, values, sim::shownText(message, sim::kShownMessageLength));
    }
}

}  // namespace app::sweep
