/*
 * Registers the sweep command and its merge subcommand with CLI11, which writes options straight
 * into SweepOptions. The --shard validator also parses K/N into options.shard and options.shards
 * as it checks it. After parsing, take turns a parsed sweep into the invocation's command and
 * demands what CLI11 is not told to require: the sweep file and --out when not merging.
 */
#include "app/sweep/sweep_cli.h"

#include <cstdio>

namespace app {

namespace {

// "K/N" with 1 <= K <= N: the slice, or "" and the problem.
std::string shardProblem(const std::string& text, std::size_t& k, std::size_t& n)
{
    char rest = 0;
    // Exactly two fields must convert; a trailing character makes sscanf return 3 and is refused,
    // as in "2/8x". The sign and space check is needed because %zu accepts a leading sign or
    // blanks, and "-1/8" would wrap to a huge K.
    if (std::sscanf(text.c_str(), "%zu/%zu%c", &k, &n, &rest) != 2 || text.find_first_of("+- ") != std::string::npos)
        return "'" + text + "' is not a slice K/N (such as 2/8)";
    // "2/8" passes; "9/8" and "0/3" fail here.
    if (n < 1 || k < 1 || k > n || n > 1000000)
        return "the slice " + text + " must have 1 <= K <= N <= 1000000";
    return "";
}

}  // namespace

SweepCommandLine::SweepCommandLine(CLI::App& cli, SweepOptions& options)
{
    sweep_ = cli.add_subcommand("sweep", "run a scenario over combinations of parameters, each run in its own process");
    sweep_->add_option("FILE", options.file, "the sweep file (JSON: scenario, until, parameters)");
    sweep_->add_option("--out", options.out, "the sweep's folder: sweep.csv, sweep.json, sweep.png and its runs");
    sweep_->add_option("--jobs", options.jobs, "runs side by side (default: the machine's cores)")
        ->check(CLI::Range(1u, 4096u));
    sweep_->add_option("--shard", shard_, "run only the K-th of N fixed slices of the runs (K/N)")
        ->check(CLI::Validator([this, &options](std::string& t) { return shardProblem(t, options.shard, options.shards); },
                               "K/N"));
    sweep_->add_flag("--resume", options.resume, "finish an interrupted sweep: run only what its folder lacks");
    // Either plain sweep or sweep merge; no more than one subcommand.
    sweep_->require_subcommand(0, 1);
    merge_ = sweep_->add_subcommand("merge", "join the folders of a sweep's slices into one, as one unsharded sweep");
    merge_->add_option("DIR", options.merged, "the slices' folders")->required()->expected(1, -1);
    merge_->add_option("--out", mergeOut_, "the joined sweep's folder")->required();
}

bool SweepCommandLine::take(Invocation& inv, bool json)
{
    if (!sweep_->parsed())
        return false;
    if (json)
        throw UsageError("--json has no meaning for sweep: it writes sweep.json", std::string("usage: ") + kSweepUsage);
    if (merge_->parsed()) {
        // merge has its own --out, kept in mergeOut_ and copied into the sweep's out here.
        inv.sweep.out = mergeOut_;
        inv.command = Invocation::Command::SweepMerge;
    } else {
        if (inv.sweep.file.empty())
            throw UsageError("sweep needs the sweep file", std::string("usage: ") + kSweepUsage);
        if (inv.sweep.out.empty())
            throw UsageError("sweep needs --out DIR, the folder of its results", std::string("usage: ") + kSweepUsage);
        inv.command = Invocation::Command::Sweep;
    }
    return true;
}

}  // namespace app
