// Finding the scenario a user names on the command line: a file as given (relative to the
// working folder), else a path below the installation's Scenarios/ folder, with or without
// its .scn suffix.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app {

// The scenario file `given` stands for. When there is none, throws sim::InputError naming
// every place looked at and listing the bundled scenarios.
std::filesystem::path findScenario(const std::filesystem::path& root, const std::string& given);

// The scenarios below root/Scenarios/, as paths relative to it, sorted.
std::vector<std::string> bundledScenarios(const std::filesystem::path& root);

}  // namespace app
