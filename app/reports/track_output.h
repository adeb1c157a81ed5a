// A run's tracks as CSV.
#pragma once

#include <filesystem>

#include "app/outputs/output_file.h"
#include "app/reports/run_record.h"

namespace app {

// Every vessel's track as CSV, written as the run goes: one line per vessel and sample
// (see RunRecord for when samples are taken): vessel, time, its own position, velocity,
// mass and altitude; the ports it is docked by; and the orbit it moves on, that of the
// body it belongs to (itself, or its docked whole: docked_whole.h), named, with its mass.
// Every header field names its unit. Names in UTF-8, quoted by RFC 4180 where they need
// it. In place only when committed, whole (see OutputStream). A state that is not finite
// is refused (std::runtime_error naming the file and the vessel), never written as "nan".
class TrackCsv {
public:
    explicit TrackCsv(const std::filesystem::path& file);
    void add(const std::string& vessel, const TrackSample& sample);
    void commit() { out_.commit(); }

private:
    std::filesystem::path file_;
    OutputStream out_;
};

}  // namespace app
