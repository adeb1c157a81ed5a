// The commands `sweep FILE --out DIR [--jobs N] [--shard K/N] [--resume]` (each run a
// process of its own: see jobs.h) and `sweep merge DIR... --out DIR`.
#pragma once

#include <cstddef>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace app {

struct SweepOptions {
    std::string file;                 // the sweep file
    std::string out;                  // the sweep's folder
    unsigned jobs = 0;                // runs side by side; 0: the machine's cores
    std::size_t shard = 1, shards = 1;  // the K-th of N slices
    bool resume = false;
    std::vector<std::string> merged;  // `sweep merge`: the folders joined
    bool progress = true;             // a progress line on a terminal
};

// Runs the sweep's runs that its folder does not hold yet and writes the results. Returns
// 0, or 1 when a run failed (after every row is written); throws on bad input (before the
// first run). A stop signal ends the runs going, keeps the rows done, and ends the
// program as the signal would.
int runSweep(const std::filesystem::path& root, const SweepOptions& options, std::ostream& out, std::ostream& err);

// Joins the rows of the folders of a sweep's slices into `options.out`, as one unsharded
// sweep would have written them. Throws when a run is missing or the folders are of
// different sweeps.
int mergeSweep(const SweepOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
