// A run's tracks as CSV, and its plot as a PNG drawn by gnuplot.
#pragma once

#include <filesystem>

#include "app/output_file.h"
#include "app/run_record.h"

namespace app {

// Every vessel's track as CSV, written as the run goes: one line per vessel and sample
// (vessel, time, position, velocity, mass, altitude), with the units in the header; names
// in UTF-8, quoted by RFC 4180 where they need it. In place only when committed, whole
// (see OutputStream).
class TrackCsv {
public:
    explicit TrackCsv(const std::filesystem::path& file);
    void add(const std::string& vessel, const TrackSample& sample);
    void commit() { out_.commit(); }

private:
    OutputStream out_;
};

// Throws std::runtime_error, saying so, when gnuplot is not on the path: a run asked for
// a plot checks this before it starts.
void requirePlotter();

// The payload angle over time with the release marked, and the orbits before and after the
// release in the orbit plane. gnuplot runs without a shell, every text in its script
// quoted. Throws std::runtime_error when gnuplot is missing or fails, or on Windows.
void writePlot(const RunRecord& record, const std::filesystem::path& file);

}  // namespace app
