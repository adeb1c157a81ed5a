/*
 * Runs the runs of a sweep, each as its own process, and joins the rows of sliced sweeps. runSweep
 * reads and checks the plan and lists the runs of its shard that the folder does not hold yet. It
 * then keeps the Jobs pool full, and turns each ended run into a row through rowOf, either the row
 * file the run left or an error row. Each row is written to the folder at once, so a stopped sweep
 * can resume. mergeSweep takes each folder's plan and rows, requires one plan and agreement on
 * repeated runs, and writes into the output folder only the rows that differ from those it holds.
 * Both end in finish, which writes the results in run order and reports how many runs failed.
 */
#include "app/sweep/sweep_command.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>
#include <unistd.h>

#include "app/outputs/output_file.h"
#include "app/sweep/changes.h"
#include "app/sweep/folder.h"
#include "app/sweep/jobs.h"
#include "app/sweep/results.h"
#include "app/outputs/temporary_files.h"
#include "sim/base/errors.h"
#include "sim/base/input_file.h"

namespace app {

namespace {

namespace fs = std::filesystem;
using namespace app::sweep;

// The line on a terminal: runs done, failed, and the time left at the pace so far.
class ProgressLine {
public:
    // `held` is the number of rows the folder already had at the start; they took no time in this
    // process, so they are kept out of the pace.
    ProgressLine(bool shown, std::size_t total, std::size_t held) : shown_(shown), total_(total), held_(held) {}
    void update(std::size_t done, std::size_t failed)
    {
        if (!shown_)
            return;
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - began_).count();
        // Runs finished by this process. For example, with held 40, done 50, total 100 and 20 s
        // elapsed, the estimate is 20 / 10 * 50 = 100 s left.
        const std::size_t ranNow = done - held_;
        char line[160];
        // The leading carriage return moves back to the start of the line, so each update
        // overwrites the one before.
        int n = std::snprintf(line, sizeof line, "\rsweep: %zu of %zu runs done, %zu failed", done, total_, failed);
        // The time left is shown only once a run has ended here and runs remain; otherwise
        // trailing spaces cover the end of an earlier, longer line.
        if (ranNow > 0 && done < total_)
            std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), ", about %.0f s left   ",
                          elapsed / static_cast<double>(ranNow) * static_cast<double>(total_ - done));
        else
            std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), "                    ");
        std::fputs(line, stderr);
        std::fflush(stderr);
    }
    void finish()
    {
        if (shown_)
            std::fputs("\n", stderr);
    }

private:
    bool shown_;
    std::size_t total_, held_;
    std::chrono::steady_clock::time_point began_ = std::chrono::steady_clock::now();
};

std::string signalName(int sig)
{
    // sigabbrev_np gives the name without its "SIG" prefix (for SIGINT it gives "INT"), or null
    // for an unknown number, in which case the bare number is shown.
    const char* name = sigabbrev_np(sig);
    return name ? std::string("SIG") + name : "signal " + std::to_string(sig);
}

// The row a run's process left, or an error row saying how it ended (`made`: by this
// process, to be written).
Row rowOf(const Folder& folder, const Plan& plan, const Ended& e, bool& made)
{
    // Starts true: every path except a good, checked row file returns a row that this process must
    // write itself.
    made = true;
    if (!e.ok)
        return errorRow(e.run, plan.valuesOf(e.run), e.message);
    try {
        // A row file that is missing, fails to parse or fails checkRow throws here, and becomes an
        // error row for that run instead of ending the sweep.
        Row row = Row::parse(sim::readInputText(folder.rowFile(e.run), "row"));
        checkRow(row, plan, e.run);
        made = false;
        return row;
    } catch (const std::exception& ex) {
        return errorRow(e.run, plan.valuesOf(e.run), std::string("the run's row is missing or damaged: ") + ex.what());
    }
}

std::size_t failedIn(const std::map<std::size_t, Row>& rows)
{
    std::size_t failed = 0;
    for (const auto& [run, row] : rows)
        failed += failedRow(row) ? 1 : 0;
    return failed;
}

// Writes the results from `rows` in ascending run order, since the map is keyed by run; the exit
// code is 1 when any row failed.
int finish(const fs::path& dir, const Plan& plan, const std::map<std::size_t, Row>& rows, std::ostream& out,
           std::ostream& err)
{
    std::vector<Row> ordered;
    for (const auto& [run, row] : rows)
        ordered.push_back(row);
    {
        // Scoped so that this guard lives only while the results are written.
        const StopSignalCleanup stops;
        writeResults(dir, plan, ordered, err);
    }
    const std::size_t failed = failedIn(rows);
    out << "sweep: " << rows.size() << " runs, " << failed << " failed; results in " << (dir / "sweep.csv").string()
        << ", sweep.json, sweep.png\n";
    return failed > 0 ? 1 : 0;
}

}  // namespace

int runSweep(const fs::path& root, const SweepOptions& options, std::ostream& out, std::ostream& err)
{
    const Plan plan = readPlan(options.file, root);
    // hardware_concurrency may return 0, so at least one job is used.
    const unsigned jobs = options.jobs ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
    // Started before this process loads a module (checkPlan does), so that the runs start
    // from modules loaded afresh.
    Jobs pool(root, plan, options.out, jobs);
    checkPlan(root, plan, options.file);
    const Shard shard{options.shard, options.shards};
    Folder folder(options.out, plan, shard, options.resume);
    std::map<std::size_t, Row> rows = folder.rows();
    std::vector<std::size_t> todo;
    std::size_t total = 0;
    for (std::size_t run = 1; run <= plan.runCount(); ++run) {
        if (shard.has(run)) {
            ++total;
            if (!rows.count(run))
                todo.push_back(run);
        }
    }
    std::size_t failed = failedIn(rows);
    ProgressLine progress(options.progress && ::isatty(STDERR_FILENO), total, rows.size());
    int stop = 0;
    {
        std::size_t next = 0;
        // Goes on until every pending run has been started and no process is left running.
        while (next < todo.size() || pool.running() > 0) {
            while (pool.hasRoom() && next < todo.size()) {
                pool.start(todo[next], folder.messagesFile(todo[next]));
                ++next;
            }
            const std::optional<Ended> ended = pool.waitNext();
            // An empty result means a stop signal arrived; the loop leaves with processes possibly
            // still running, and stopAll ends them below.
            if (!ended) {
                stop = pool.stopSignal();
                break;
            }
            bool made = false;
            Row row = rowOf(folder, plan, *ended, made);
            // Written as soon as the run ends, so that --resume finds it after a stop.
            if (made)
                folder.writeRow(row);
            failed += failedRow(row) ? 1 : 0;
            rows.emplace(ended->run, std::move(row));
            progress.update(rows.size(), failed);
        }
    }
    // Reached on both the finished path and the stopped path.
    pool.stopAll();
    progress.finish();
    if (stop) {
        err << "veskar-sim: stopped by " << signalName(stop) << "; the " << rows.size() << " runs done are kept in "
            << folder.path().string() << " (--resume finishes the sweep)\n";
        err.flush();
        // Restores the default action and raises the signal again, so the program ends as that
        // signal would; the return is reached only if it does not, giving the usual 128 plus the
        // signal number.
        std::signal(stop, SIG_DFL);
        std::raise(stop);
        return 128 + stop;
    }
    return finish(folder.path(), plan, rows, out, err);
}

int mergeSweep(const SweepOptions& options, std::ostream& out, std::ostream& err)
{
    // The first folder's plan is the reference that every later folder's planIdentity must match.
    std::optional<Plan> plan;
    std::map<std::size_t, Row> rows;
    for (const std::string& dir : options.merged) {
        auto [held, shard] = folderPlan(dir);
        if (!plan)
            plan = held;
        else if (planIdentity(held) != planIdentity(*plan))
            throw sim::InputError(dir, "holds another sweep than " + options.merged.front());
        for (auto& [run, row] : rowsIn(dir, held, shard)) {
            // The same run may appear in more than one folder, but only with equal rows.
            const auto [it, added] = rows.emplace(run, row);
            if (!added && it->second != row)
                throw sim::InputError(dir, "run " + std::to_string(run) + " differs from the same run in another folder");
        }
    }
    std::vector<std::size_t> missing;
    // The merge needs every run of the whole plan, from 1 to runCount.
    for (std::size_t run = 1; run <= plan->runCount(); ++run) {
        if (!rows.count(run))
            missing.push_back(run);
    }
    if (!missing.empty()) {
        std::string list;
        // Names at most ten runs: with 13 missing, the message lists the first ten and adds "and 3
        // more".
        for (std::size_t i = 0; i < missing.size() && i < 10; ++i)
            list += (i ? ", " : "") + std::to_string(missing[i]);
        if (missing.size() > 10)
            list += " and " + std::to_string(missing.size() - 10) + " more";
        throw std::runtime_error("runs " + list + " of " + std::to_string(plan->runCount()) +
                                 " are in none of the folders: run the slices that hold them (--resume finishes one)");
    }
    // Opened with resume, so an existing output folder keeps its rows and can be compared against
    // below.
    Folder folder(options.out, *plan, Shard{}, true);
    const std::map<std::size_t, Row> held = folder.rows();
    // Writes only rows that are new or changed, so merging again into the same folder rewrites
    // nothing that is already equal.
    for (const auto& [run, row] : rows) {
        const auto it = held.find(run);
        if (it == held.end() || it->second != row)
            folder.writeRow(row);
    }
    return finish(folder.path(), *plan, rows, out, err);
}

}  // namespace app
