// Opening the host's input files (class configurations, plug-in lists, scenarios, meshes)
// with an error that says why a file cannot be read.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace sim {

// Opens `file` for reading as bytes. Throws InputError "cannot read the <what>: <why>"
// when it is missing, a folder, or refused by the system.
std::ifstream openInputFile(const std::filesystem::path& file, const std::string& what);

}  // namespace sim
