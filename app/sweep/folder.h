// A sweep's folder: the plan it holds (sweep-plan.json, which marks the folder as this
// sweep's), each finished run's row as a file of its own (runs/000001.json, written whole
// to a temporary beside it and renamed, so that a folder only ever holds whole rows; see
// writeRowIn), and
// the results made from the rows (sweep.csv, sweep.json, sweep.png: results.h). Nothing
// else in the folder is touched.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>

#include "app/sweep/plan.h"
#include "app/sweep/row.h"

namespace app::sweep {

// The K-th of N slices of a sweep's runs: run i belongs to slice (i - 1) mod N + 1, so
// that every slice has runs from all over the sweep.
struct Shard {
    std::size_t index = 1;  // K, from 1
    std::size_t count = 1;  // N
    bool has(std::size_t run) const { return (run - 1) % count + 1 == index; }
};

class Folder {
public:
    // Opens `dir` for the sweep: makes it when missing and marks it with the plan. A folder
    // that holds the plan of this sweep and slice is taken up again only with `resume`; one
    // with another plan, or with results or rows without a plan, is refused (named, with
    // what to do), so that no file that is not this sweep's is overwritten. Leftovers of
    // runs that were stopped (temporaries, error captures) are removed. Throws
    // std::runtime_error.
    Folder(std::filesystem::path dir, const Plan& plan, Shard shard, bool resume);

    // The rows of the slice's runs the folder holds, by run number (rowsIn).
    std::map<std::size_t, Row> rows() const;
    void writeRow(const Row& row) const;

    const std::filesystem::path& path() const { return dir_; }
    std::filesystem::path rowFile(std::size_t run) const;
    // Where the process of run `run` writes its error messages (removed after).
    std::filesystem::path messagesFile(std::size_t run) const;

private:
    std::filesystem::path dir_;
    Plan plan_;
    Shard shard_;
};

// The rows of the slice's runs the sweep folder `dir` holds, by run number; a row file that
// is not a whole row of this plan counts as missing.
std::map<std::size_t, Row> rowsIn(const std::filesystem::path& dir, const Plan& plan, Shard shard);

// Writes the row into the sweep folder `dir`: to a temporary file beside its place, then
// renamed onto it, so that a process stopped or killed leaves it whole or absent. Not
// synced to the disk (a sync costs a run as much as the run itself): a row lost with its
// machine is found damaged or missing and run again (rowsIn).
void writeRowIn(const std::filesystem::path& dir, const Row& row);

// The file of run `run`'s row in the sweep folder `dir`.
std::filesystem::path rowFileIn(const std::filesystem::path& dir, std::size_t run);

// The plan a sweep's folder holds, and its slice. Throws sim::InputError naming the folder
// when it holds none.
std::pair<Plan, Shard> folderPlan(const std::filesystem::path& dir);

}  // namespace app::sweep
