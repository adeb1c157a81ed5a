/*
 * A change of step length restarts counting from now(); equal steps only raise the count, which
 * after() mirrors exactly.
 */
#include "sim/records/sim_clock.h"

namespace sim {

void SimClock::advance(double dt)
{
    if (dt != step_) {
        base_ = now();
        step_ = dt;
        count_ = 0;
    }
    ++count_;
}

double SimClock::after(double dt) const
{
    return dt != step_ ? now() + dt : base_ + static_cast<double>(count_ + 1) * step_;
}

}  // namespace sim
