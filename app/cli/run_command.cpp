#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>
#include <unistd.h>

#include "app/cli/commands.h"
#include "app/shared/display_text.h"
#include "app/outputs/output_check.h"
#include "app/outputs/output_file.h"
#include "app/outputs/temporary_files.h"
#include "app/cli/progress.h"
#include "app/reports/run_record.h"
#include "app/reports/run_plot.h"
#include "app/reports/report_json.h"
#include "app/reports/report_text.h"
#include "app/reports/run_report.h"
#include "app/cli/scenario_lookup.h"
#include "app/reports/track_output.h"
#include "sim/base/errors.h"
#include "sim/scenario/scenario_run.h"

namespace app {

namespace {

constexpr double kSampleInterval = 1.0;  // track and angle samples [s of simulation]: see RunRecord

// Every output file can be written whole and replaces nothing the run reads or writes
// otherwise: checked before anything is simulated.
void checkOutputs(const RunCommandOptions& options, const RunInputs& inputs)
{
    std::vector<OutputRequest> outputs;
    for (const auto& [option, file] : {std::pair{"--save", &options.save}, std::pair{"--csv", &options.csv},
                                       std::pair{"--plot", &options.plot}}) {
        if (!file->empty())
            outputs.push_back({option, *file});
    }
    app::checkOutputs(outputs, inputs);
}

// The report on standard output, which may be a full disk or a closed pipe.
void checkWritten(std::ostream& out)
{
    errno = 0;
    out.flush();
    if (!out)
        throw std::runtime_error(std::string("standard output: cannot write") +
                                 (errno ? std::string(": ") + std::strerror(errno) : std::string()));
}

}  // namespace

std::filesystem::path defaultScenario(const std::filesystem::path& root)
{
    return root / "Scenarios" / "Veskar" / "payload-release.scn";
}

int runScenario(const std::filesystem::path& root, const RunCommandOptions& options, std::ostream& out)
{
    if (!options.plot.empty())
        requirePlotter();  // before anything is run or written
    const auto file = options.scenario.empty() ? defaultScenario(root) : findScenario(root, options.scenario);
    checkOutputs(options, {file, root});
    const StopSignalCleanup stops;  // a stop leaves no temporary file behind
    sim::ScenarioRun run(root, sim::readScenario(file));
    // The tracks go to the CSV file as they are sampled; only a plot keeps them.
    std::optional<TrackCsv> csv;
    if (!options.csv.empty())
        csv.emplace(options.csv);
    RunRecord::SampleSink toCsv;
    if (csv)
        toCsv = [&](const std::string& vessel, const TrackSample& s) { csv->add(vessel, s); };
    RunRecord record(kSampleInterval, !options.plot.empty(), std::move(toCsv));
    record.observe(run.host());

    const sim::RunOptions runOptions{options.step, options.until};
    Progress progress(options.progress && ::isatty(STDERR_FILENO), run.host().simTime(), run.endTime(runOptions));
    run.run(runOptions, [&](double t) {
        record.observe(run.host());
        progress.update(t);
    });
    progress.finish();
    record.finish(run.host());  // the last state sampled too

    const auto report = runReport(run, record, options.step);
    // Everything that can refuse (a number that is not finite) is made before anything is written.
    const std::string saved = options.save.empty() ? std::string() : sim::formatScenario(run.saved());
    if (options.json)
        out << jsonWithoutControls(reportJson(report).dump(2)) << "\n";
    else
        out << reportText(report);
    checkWritten(out);
    if (!options.save.empty())
        writeFileAtomically(options.save, saved);
    if (csv)
        csv->commit();
    if (!options.plot.empty())
        writePlot(record.samples(), {utf8Path(file.filename()), utf8Text(report.title), report.endTime},
                  options.plot);
    return 0;
}

}  // namespace app
