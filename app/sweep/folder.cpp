/*
 * Keeps a sweep's folder on disk. The Folder constructor claims a fresh folder by writing the plan
 * and slice into sweep-plan.json, or takes up one whose stored plan and slice match. It then
 * removes leftovers of stopped runs; folderPlan reads that file back. Rows are one file per run
 * under runs/, named by run number: writeRowIn writes one atomically, and rowsIn lists them back,
 * dropping any whose name, number, slice or content does not fit. Folder's methods pass its own
 * folder, plan and slice to these free functions.
 */
#include "app/sweep/folder.h"

#include <cstdio>
#include <stdexcept>
#include <system_error>

#include "app/outputs/output_file.h"
#include "sim/base/errors.h"
#include "sim/base/input_file.h"

namespace app::sweep {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr const char* kPlanFile = "sweep-plan.json";
constexpr const char* kRows = "runs";
// What a folder of a sweep holds besides its plan: none of these is overwritten unless
// the plan says the folder is this sweep's.
constexpr const char* kSweepFiles[] = {"sweep.csv", "sweep.json", "sweep.png", kRows};

std::string shardText(const Shard& s)
{
    return std::to_string(s.index) + "/" + std::to_string(s.count);
}

Json readJson(const fs::path& file, const std::string& what)
{
    const std::string text = sim::readInputText(file, what);
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        throw sim::InputError(file, "not a sweep's " + what + ": " + e.what());
    }
}

// A run's number from its row file's name ("000012.json"); 0 for any other name.
std::size_t runOfName(const std::string& name)
{
    // At least one character must come before ".json", and only digits count; the check against
    // 100000000 before each multiplication keeps the number from overflowing. "000012.json" gives
    // 12, while "12a.json" and ".json" give 0, which callers treat as no row.
    if (name.size() < 6 || name.substr(name.size() - 5) != ".json")
        return 0;
    std::size_t run = 0;
    for (std::size_t i = 0; i + 5 < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9' || run > 100000000)
            return 0;
        run = run * 10 + static_cast<std::size_t>(name[i] - '0');
    }
    return run;
}

// Temporaries and error captures of runs that were stopped: ".000012.json.tmp-...",
// ".000012.err".
bool leftover(const std::string& name)
{
    // Only names starting with a dot can match, and a row file from rowFileIn starts with a digit,
    // so rows themselves are never taken for leftovers.
    return !name.empty() && name[0] == '.' &&
           (name.find(".tmp-") != std::string::npos || (name.size() > 4 && name.substr(name.size() - 4) == ".err"));
}

}  // namespace

std::pair<Plan, Shard> folderPlan(const fs::path& dir)
{
    const fs::path file = dir / kPlanFile;
    std::error_code ec;
    if (!fs::exists(file, ec))
        throw sim::InputError(dir, "no sweep here (it has no " + std::string(kPlanFile) + ")");
    const Json j = readJson(file, "plan");
    Shard shard;
    const std::string text = j.is_object() && j.contains("shard") && j["shard"].is_string() ? j["shard"].get<std::string>() : "";
    // Only 1 ≤ K ≤ N passes: "2/3" is taken, while "0/3", "4/3" and "1/0" are refused. A count of
    // 0 would also make Shard::has take a remainder by zero.
    if (std::sscanf(text.c_str(), "%zu/%zu", &shard.index, &shard.count) != 2 || shard.count == 0 ||
        shard.index == 0 || shard.index > shard.count)
        throw sim::InputError(file, "not a sweep's plan: no slice \"K/N\" in \"shard\"");
    return {planFromJson(j, file), shard};
}

Folder::Folder(fs::path dir, const Plan& plan, Shard shard, bool resume) : dir_(std::move(dir)), plan_(plan), shard_(shard)
{
    std::error_code ec;
    if (fs::exists(dir_, ec) && !fs::is_directory(dir_, ec))
        throw std::runtime_error(dir_.string() + ": not a folder");
    if (fs::exists(dir_ / kPlanFile, ec)) {
        const auto [held, heldShard] = folderPlan(dir_);
        // The identity leaves out the resolved scenario file, so only the scenario name, end time,
        // parameter order, names, units and values must agree.
        if (planIdentity(held) != planIdentity(plan) || heldShard.index != shard.index || heldShard.count != shard.count)
            throw std::runtime_error(dir_.string() + ": holds another sweep (or another slice of it); not overwritten: "
                                                     "give another --out folder");
        if (!resume)
            throw std::runtime_error(dir_.string() + ": holds this sweep already; --resume finishes it, or give "
                                                     "another --out folder");
    } else {
        for (const char* name : kSweepFiles) {
            // is_symlink also catches a link whose target is missing, which exists() reports as
            // absent, so such a link blocks the folder too.
            if (fs::exists(dir_ / name, ec) || fs::is_symlink(dir_ / name, ec))
                throw std::runtime_error((dir_ / name).string() + ": is not of a sweep this program started here "
                                                                  "(no " + kPlanFile + "); not overwritten");
        }
        fs::create_directories(dir_, ec);
        if (ec)
            throw std::runtime_error(dir_.string() + ": cannot make the folder: " + ec.message());
        // The plan is written last, after every check and after the folder is made, so a folder
        // holding sweep-plan.json was claimed by exactly this plan and slice.
        Json j = planJson(plan);
        j["shard"] = shardText(shard);
        writeFileAtomically(dir_ / kPlanFile, j.dump(2) + "\n");
    }
    fs::create_directories(dir_ / kRows, ec);
    if (ec)
        throw std::runtime_error((dir_ / kRows).string() + ": cannot make the folder: " + ec.message());
    // Removal errors are ignored, so a leftover that cannot be removed stays; rowsIn skips it
    // anyway, since runOfName gives its name run 0.
    for (const auto& entry : fs::directory_iterator(dir_ / kRows)) {
        if (leftover(entry.path().filename().string()))
            fs::remove(entry.path(), ec);
    }
}

fs::path rowFileIn(const fs::path& dir, std::size_t run)
{
    char name[32];
    // The number is padded with zeros to six digits and grows wider when needed: run 12 gives
    // "000012.json" and run 1234567 gives "1234567.json"; runOfName reads both back.
    std::snprintf(name, sizeof name, "%06zu.json", run);
    return dir / kRows / name;
}

fs::path Folder::rowFile(std::size_t run) const
{
    return rowFileIn(dir_, run);
}

fs::path Folder::messagesFile(std::size_t run) const
{
    char name[32];
    // The leading dot and ".err" make leftover() match this name, so a capture left by a stopped
    // run is removed the next time the folder is opened.
    std::snprintf(name, sizeof name, ".%06zu.err", run);
    return dir_ / kRows / name;
}

std::map<std::size_t, Row> Folder::rows() const
{
    return rowsIn(dir_, plan_, shard_);
}

std::map<std::size_t, Row> rowsIn(const fs::path& dir, const Plan& plan, Shard shard)
{
    std::map<std::size_t, Row> rows;
    std::error_code ec;
    if (!fs::is_directory(dir / kRows, ec))
        return rows;
    for (const auto& entry : fs::directory_iterator(dir / kRows)) {
        const std::size_t run = runOfName(entry.path().filename().string());
        if (run == 0 || run > plan.runCount() || !shard.has(run))
            continue;
        // A row written whole but lost with its machine before it reached the disk may be
        // empty or cut: it counts as not run, and is run again.
        try {
            Row row = readJson(entry.path(), "row");
            checkRow(row, plan, run);
            rows.emplace(run, std::move(row));
        } catch (const std::exception&) {
        }
    }
    return rows;
}

void Folder::writeRow(const Row& row) const
{
    writeRowIn(dir_, row);
}

void writeRowIn(const fs::path& dir, const Row& row)
{
    writeFileAtomically(rowFileIn(dir, row["run"].get<std::size_t>()), row.dump(1) + "\n",
                        OutputStream::Durability::Unsynced);
}

}  // namespace app::sweep
