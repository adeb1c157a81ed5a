// The checks every output file passes before a run takes its first step: that it can be
// written whole, and that writing it replaces nothing the run reads or writes otherwise.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app {

// What a run reads, which none of its outputs may replace: the scenario, and the
// installation's Config/ (class configurations, the plug-in list), Meshes/ and Modules/.
struct RunInputs {
    std::filesystem::path scenario;
    std::filesystem::path installation;  // empty: no installation's folders to keep
};

struct OutputRequest {
    std::string option;  // as the user gave it ("--csv"); empty for a file named alone
    std::filesystem::path file;
};

// Throws std::runtime_error "<option> <file>: <why>" ("<file>: cannot write: <why>"
// without an option) for the first output that
// - is empty, not a name of a file ("dir/.."), or a name too long for the folder, or one
//   whose temporary file beside it (".NAME.tmp-PID-N") would be;
// - is a folder, or is in a folder that is missing or that the program may not write in;
// - is a read-only file (no write permission for the user, or none for anyone);
// - is an input of the run: the scenario, or a file in the installation's Config/,
//   Meshes/ or Modules/ (or one they lead to by a link), reached by any spelling,
//   symbolic link or hard link;
// - is the file of an output before it in `outputs`, by any spelling or link.
// Paths are compared as resolved (symbolic links followed, "." and ".." taken away), and
// existing files also by identity (device and inode; the file index on Windows).
void checkOutputs(const std::vector<OutputRequest>& outputs, const RunInputs& inputs);

}  // namespace app
