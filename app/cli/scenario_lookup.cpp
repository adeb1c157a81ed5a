/*
 * Resolves a scenario name given on the command line. The name is tried first as given, then below
 * root/Scenarios, then with .scn added when it has no suffix. Every candidate is recorded, so a
 * failure can name all the places looked at along with the bundled scenarios found by a recursive
 * walk of Scenarios/.
 */
#include "app/cli/scenario_lookup.h"

#include <algorithm>
#include <system_error>

#include "sim/base/errors.h"

namespace app {

namespace {

constexpr std::size_t kListedAtMost = 20;  // bundled scenarios named in the message

// Something is there: a file, a folder, or a link even when it leads nowhere (the reader
// then says what is wrong with it).
bool pathExists(const std::filesystem::path& p)
{
    std::error_code ec;
    // symlink_status does not follow a link, so a dangling link still counts as present. A status
    // that cannot be read counts as nothing there.
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

}  // namespace

std::vector<std::string> bundledScenarios(const std::filesystem::path& root)
{
    std::vector<std::string> found;
    std::error_code ec;
    const std::filesystem::path dir = root / "Scenarios";
    // Any directory error ends the walk quietly and keeps what was found so far; a missing
    // Scenarios folder gives an empty list.
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().extension() == ".scn" && it->is_regular_file(ec))
            found.push_back(it->path().lexically_relative(dir).generic_string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::filesystem::path findScenario(const std::filesystem::path& root, const std::string& given)
{
    const std::filesystem::path p(given);
    // The empty name and any existing path are returned untouched, and the reader reports problems
    // with them.
    if (given.empty() || pathExists(p))
        return p;  // the reader says what is wrong with it, if anything
    std::vector<std::filesystem::path> looked{std::filesystem::absolute(p)};
    if (p.is_relative()) {
        const std::filesystem::path inTree = root / "Scenarios" / p;
        looked.push_back(inTree);
        if (pathExists(inTree))
            return inTree;
        // The suffix is added only when it is missing: "orbit" is also tried as
        // Scenarios/orbit.scn.
        if (p.extension() != ".scn") {
            std::filesystem::path withSuffix = inTree;
            withSuffix += ".scn";
            looked.push_back(withSuffix);
            if (pathExists(withSuffix))
                return withSuffix;
        }
    }
    std::string problem = "no such scenario; looked for";
    // Three paths are joined as "A, B and C", and two as "A and B".
    for (std::size_t i = 0; i < looked.size(); ++i)
        problem += (i == 0 ? " " : i + 1 == looked.size() ? " and " : ", ") + looked[i].string();
    const std::vector<std::string> bundled = bundledScenarios(root);
    if (bundled.empty()) {
        problem += "; there are no scenarios below " + (root / "Scenarios").string();
    } else {
        problem += "; the scenarios below " + (root / "Scenarios").string() + ":";
        // At most 20 names are listed, in sorted order, and the rest are counted.
        for (std::size_t i = 0; i < bundled.size() && i < kListedAtMost; ++i)
            problem += " " + bundled[i];
        if (bundled.size() > kListedAtMost)
            problem += " (and " + std::to_string(bundled.size() - kListedAtMost) + " more)";
    }
    throw sim::InputError(p, problem);
}

}  // namespace app
