/*
 * Draws the progress line on standard error. update counts its calls and looks at the clock only
 * on every 256th, redrawing when a quarter second has passed since the last drawing. progressLine
 * works out the share done and projects the time left from the pace so far. width_ keeps the
 * length of the last line, so that a shorter line is padded over the leftovers and finish erases
 * exactly that much.
 */
#include "app/cli/progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app {

namespace {

constexpr unsigned kClockEvery = 256;                          // steps between looks at the clock
constexpr auto kRedrawInterval = std::chrono::milliseconds(250);

// A duration in words a person reads at a glance: "45 s", "3 min 20 s", "2 h 5 min".
std::string duration(double seconds)
{
    const long s = std::lround(std::max(0.0, seconds));
    char text[48];
    if (s < 60)
        std::snprintf(text, sizeof text, "%ld s", s);
    else if (s < 3600)
        std::snprintf(text, sizeof text, "%ld min %ld s", s / 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%ld h %ld min", s / 3600, s / 60 % 60);
    return text;
}

}  // namespace

std::string progressLine(double t, double start, double end, double elapsed)
{
    const double span = end - start;
    // A span of zero or less counts as fully done. For example, t = 30 in a run from 0 to 120
    // gives 25%.
    const double done = span > 0.0 ? std::clamp((t - start) / span, 0.0, 1.0) : 1.0;
    char head[96];
    std::snprintf(head, sizeof head, "  t = %.1f s of %.1f s (%.0f%%)", t, end, 100.0 * done);
    if (done <= 0.0)
        return head;
    // After 10 s of wall time at 25% done, the estimate is 10 × 0.75 / 0.25 = 30 s left.
    return std::string(head) + ", about " + duration(elapsed * (1.0 - done) / done) + " left";
}

Progress::Progress(bool shown, double start, double end) : shown_(shown), start_(start), end_(end) {}

void Progress::update(double t)
{
    if (!shown_ || ++calls_ % kClockEvery != 0)
        return;
    const Clock::time_point now = Clock::now();
    if (now - lastDrawn_ < kRedrawInterval)
        return;
    lastDrawn_ = now;
    const std::string line = progressLine(t, start_, end_, std::chrono::duration<double>(now - began_).count());
    // The padding is the old width minus the new one, so trailing characters of a longer previous
    // line are overwritten with spaces.
    std::fprintf(stderr, "\r%s%*s", line.c_str(), static_cast<int>(width_ > line.size() ? width_ - line.size() : 0), "");
    width_ = line.size();
}

void Progress::finish()
{
    if (shown_ && width_ > 0)
        std::fprintf(stderr, "\r%*s\r", static_cast<int>(width_), "");
    width_ = 0;
}

}  // namespace app
