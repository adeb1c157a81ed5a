// Simulation time [s], kept as a count of equal steps since the step length last
// changed: t = base + n·dt. Summing the steps instead would gather rounding (fifty steps
// of 0.1 s made 4.999999999999998 s), so that times read in reports and saved scenarios
// would drift off the step grid.
#pragma once

namespace sim {

class SimClock {
public:
    // Moves on by one step of `dt` seconds.
    void advance(double dt);
    double now() const { return base_ + static_cast<double>(count_) * step_; }
    // What now() will be after advance(dt), to the bit.
    double after(double dt) const;

private:
    double base_ = 0.0;  // the time when the step length last changed [s]
    double step_ = 0.0;  // the step length since then [s]
    long long count_ = 0;
};

}  // namespace sim
