// The samples of a run the program keeps (RunRecord fills them): plain values, which the
// CSV and the plot render. Names as the host holds them (Windows-1252).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/reports/body_sample.h"
#include "app/shared/docked_whole.h"

namespace app {

// A vessel at one instant, global frame.
struct TrackSample {
    double time = 0.0;               // [s]
    VECTOR3 posGlobal{};             // the vessel's own centre of gravity [m]
    VECTOR3 velGlobal{};             // [m/s]
    double altitude = 0.0;           // of posGlobal, above the Earth's mean radius [m]
    double mass = 0.0;               // [kg]
    std::vector<DockLink> dockedTo;  // its joined ports; empty when free
    // The body the vessel moves with, whose orbit is the vessel's: itself, or the docked
    // whole it belongs to.
    BodySample body;
};

// The tether as its swing's picture needs it, global frame.
struct SwingSample {
    double time = 0.0;          // [s]
    // The centre of gravity of the tether's body (with the payload while docked).
    VECTOR3 cgPosGlobal{};      // [m]
    VECTOR3 cgVelGlobal{};      // [m/s]
    VECTOR3 portPosGlobal{};    // the payload port [m]
    VECTOR3 farEndPosGlobal{};  // the tether's other end [m]
    bool docked = false;        // a payload at the port
};

// The first release of the run (see event_text.h), global frame.
struct Release {
    bool happened = false;
    double time = 0.0;   // [s]
    double angle = 0.0;  // payload angle in that step [rad]
    std::string tether, payload;
    // The docked whole just before: its members (in the host's order) and centre of gravity.
    struct Whole {
        std::vector<std::string> members;
        VECTOR3 cgPosGlobal{};  // [m]
        VECTOR3 cgVelGlobal{};  // [m/s]
    } wholeBefore;
    // The payload just after.
    VECTOR3 payloadPosGlobal{};  // [m]
    VECTOR3 payloadVelGlobal{};  // [m/s]
    // The tether just after.
    VECTOR3 tetherPosGlobal{};  // [m]
    VECTOR3 tetherVelGlobal{};  // [m/s]
    SwingSample swing;  // the tether at the start of the release step (with samples kept)
};

struct RunSamples {
    std::vector<std::string> names;                // each vessel's, in the order first sampled
    std::vector<std::vector<TrackSample>> tracks;  // per vessel, in the order of `names`
    std::vector<std::pair<double, double>> angles; // (time [s], payload angle [rad]) while docked
    std::vector<SwingSample> swing;
    Release release;
};

}  // namespace app
