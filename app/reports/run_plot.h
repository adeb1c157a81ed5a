// A run's plot, a PNG drawn by gnuplot: under a title with the scenario's name and the
// release, the payload angle over time (each vessel's altitude when there is no tether),
// the tether's swing seen from its centre of gravity, and the orbits in the orbit plane.
// gnuplot runs without a shell; every text in its script is a quoted gnuplot string.
#pragma once

#include <filesystem>
#include <string>

#include "app/reports/run_samples.h"

namespace app {

struct PlotCaption {
    std::string scenario;  // the scenario's file name, UTF-8
    std::string title;     // the first line of its description, UTF-8; may be empty
    double endTime = 0.0;  // [s]
};

// Throws std::runtime_error, saying so, when gnuplot is not on the path: a run asked for
// a plot checks this before it starts.
void requirePlotter();

// The gnuplot script that draws the plot into `picture`, its data files written into
// `dataDir`. Draws nothing.
std::string plotScript(const RunSamples& samples, const PlotCaption& caption, const std::filesystem::path& dataDir,
                       const std::filesystem::path& picture);

// Draws the plot into `file` (written as every output is: whole, or not at all). Throws
// std::runtime_error when gnuplot is missing or fails, or on Windows.
void writePlot(const RunSamples& samples, const PlotCaption& caption, const std::filesystem::path& file);

// A text as a gnuplot string: single-quoted, where only a doubled quote is special, with
// control characters shown as \xNN so that no line break can end the command.
std::string gnuplotQuoted(std::string_view utf8);

}  // namespace app
