// A run's report as one typed structure: filled once from the host and the run's record
// (runReport, run_report.h), then rendered as text (report_text.h) or JSON (report_json.h),
// which compute nothing of their own. Texts as the host holds them (Windows-1252): each
// renderer converts them for its medium. Positions and velocities in the global frame.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/reports/body_sample.h"
#include "app/shared/docked_whole.h"
#include "app/shared/event_text.h"
#include "sim/records/body.h"
#include "sim/records/events.h"

namespace app {

// A vessel at the end of the run.
struct VesselAtEnd {
    std::string name;
    std::string className;
    VECTOR3 posGlobal{};             // its own centre of gravity [m]
    VECTOR3 velGlobal{};             // [m/s]
    double mass = 0.0;               // [kg]
    std::vector<DockLink> dockedTo;  // its joined ports, in port order
    std::size_t body = 0;            // the body it moves with: an index into RunReport::bodies
};

// A body at the end: a free vessel or a docked whole.
struct BodyAtEnd {
    BodySample body;
    std::vector<std::size_t> vessels;  // its members: indices into RunReport::vessels, root first
};

// The run's first release.
struct ReleaseReport {
    double time = 0.0;   // [s]
    double angle = 0.0;  // the payload angle in its step [rad]
    std::string tether;
    std::string payload;
    std::vector<std::string> wholeBefore;  // the docked whole's members just before, in the host's order
    double cgSpeedBefore = 0.0;            // of the whole's centre of gravity, just before [m/s]
    double payloadSpeedAfter = 0.0;        // just after [m/s]
    double speedGain = 0.0;                // payloadSpeedAfter - cgSpeedBefore [m/s]
    sim::Orbit cgOrbitBefore;              // of the whole's centre of gravity, just before
    sim::Orbit payloadOrbitAfter;
    sim::StateVectors tetherAfter;         // both vessels' centres of gravity just after
    sim::StateVectors payloadAfter;
};

// Input that did not stop the run (a bad mesh file, say): a message that quotes paths and
// the files' own text, so UTF-8 or Windows-1252.
struct WarningEntry {
    std::string text;
    std::size_t timesGiven = 1;
};
// "<text> (given 3 times)", UTF-8.
std::string warningLine(const WarningEntry& warning);

struct RunReport {
    std::filesystem::path scenario;
    std::string title;     // the first line of the scenario's description that says anything
    double step = 0.0;     // [s]
    double endTime = 0.0;  // [s]
    std::vector<ReportedEvent> events;  // the first of each kind, in the order they happened
    // How many of a kind were left out, for each kind with some, in the order of the kinds.
    std::vector<std::pair<sim::EventKind, std::size_t>> eventsLeftOut;
    std::optional<ReleaseReport> release;
    std::vector<BodyAtEnd> bodies;    // in the order of their roots in the host's list
    std::vector<VesselAtEnd> vessels;  // in the host's order
    std::string debugLine;
    std::vector<WarningEntry> warnings;  // the first ones, each text once
    std::size_t warningsLeftOut = 0;
};

}  // namespace app
