// Other programs the program starts (gnuplot): found on the PATH and run without a
// shell, so that no text of a scenario or of the command line is read as a command.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The executable file `name` in the first folder of the PATH that has one.
std::optional<std::filesystem::path> findOnPath(std::string_view name);

// Runs `program` with `args` (its own name not included), its standard input empty and
// its output and errors both going to `messagesFile`; waits for it. Returns its exit
// status, or -1 when it ended otherwise. Throws std::runtime_error when it cannot be
// started (and on Windows, where the program starts no other programs).
int runWithoutShell(const std::filesystem::path& program, const std::vector<std::string>& args,
                    const std::filesystem::path& messagesFile);

}  // namespace app
