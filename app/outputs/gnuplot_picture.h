// A picture gnuplot draws (POSIX). gnuplot works in a folder of the program's own below
// the system's temporary folder, removed after, whose files (each named here) a stop
// signal removes too; the picture then goes to its file as every output does
// (output_file.h). So the script names no path of the user's, and a failed drawing leaves
// an earlier file as it was.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace app {

// The script gnuplot runs, made once the folder exists: it may write data files into
// `folder` and draws into `picture`.
using GnuplotScript =
    std::function<std::string(const std::filesystem::path& folder, const std::filesystem::path& picture)>;

// Draws `file` with the program `gnuplot` running `script`; `dataFiles` are the names of
// the files the script writes into the folder. Throws std::runtime_error "<file>: gnuplot
// failed: <what it said>", or when the folder cannot be made, and on Windows.
void drawWithGnuplot(const std::filesystem::path& gnuplot, const std::filesystem::path& file,
                     const std::vector<std::string>& dataFiles, const GnuplotScript& script);

}  // namespace app
