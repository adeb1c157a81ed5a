/*
 * Counts steps of one length from a base time, rebasing at now() whenever the length changes.
 */
#include "sim/core/sim_clock.h"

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

}  // namespace sim
