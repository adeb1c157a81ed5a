// The progress line of a long run on a terminal: the simulation time reached, the share
// done and an estimate of the time left, on standard error, redrawn a few times a second.
#pragma once

#include <chrono>
#include <string>

namespace app {

// The line's text for simulation time `t` [s] of a run from `start` to `end` [s] that has
// taken `elapsed` seconds of wall time so far. The estimate assumes the rest goes at the
// same pace; there is none before any simulation time has passed.
std::string progressLine(double t, double start, double end, double elapsed);

class Progress {
public:
    // `shown` false: does nothing (no terminal, or not wanted).
    Progress(bool shown, double start, double end);
    // After each step: redraws the line when a quarter second has passed since the last.
    void update(double t);
    // Clears the line.
    void finish();

private:
    using Clock = std::chrono::steady_clock;
    bool shown_;
    double start_, end_;
    Clock::time_point began_ = Clock::now();
    Clock::time_point lastDrawn_ = began_;
    unsigned calls_ = 0;
    std::size_t width_ = 0;  // of the line drawn last, to clear it
};

}  // namespace app
