// One step of the host: its times worked out once, then its stages from one list in a
// fixed order. `run`, the interactive view and the tests all step through here.
#include "sim/core/host.h"
#include "sim/records/vessel_prefetch.h"

#include <array>
#include <cstring>
#include <string_view>

namespace sim {

namespace {

using Stage = void (Host::*)(const Host::StepTimes&);

}  // namespace

void Host::step(double dt)
{
    // The order is the real host's: modules see the state at the start of the step in
    // their pre-step callbacks and the state at its end in their post-step callbacks.
    static constexpr std::array<Stage, 10> kStepStages{
        &Host::pluginsPreStep,    // plug-ins' pre-step (start of step)
        &Host::vesselsPreStep,    // vessels' clbkPreStep (start of step)
        &Host::propagate,         // gravity, thrust, attitude of every body; the bodies' record
        &Host::advanceClock,      // simulation time to the end of the step
        &Host::joinMeetingPorts,  // free ports within capture distance dock
        &Host::checkMotion,       // every state still finite, before a module sees it
        &Host::vesselsPostStep,   // vessels' clbkPostStep (end of step)
        &Host::moveCamera,        // a following camera keeps its offset to the focus
        &Host::updateVisuals,     // visuals created and destroyed by the camera's distance
        &Host::watchDebugLine,    // a changed debug line becomes an event
    };
    StepTimes t;
    t.start = simTime();
    t.end = clock_.after(dt);
    t.length = dt;
    t.mjdStart = mjd();
    t.mjdEnd = options_.startMjd + t.end / 86400.0;
    // What came between the steps (the scenario, actions, keys) is looked at first; a
    // module's refused call stops the step after the stage it was made in.
    checkVessels();
    lastStep_ = dt;
    for (const Stage stage : kStepStages) {
        (this->*stage)(t);
        throwRefusedCall();
    }
}

void Host::pluginsPreStep(const StepTimes& t)
{
    plugins_.preStep(t.start, t.length, t.mjdStart);
}

void Host::vesselsPreStep(const StepTimes& t)
{
    // By index: a callback may create vessels, which then take part from the next step.
    for (std::size_t i = 0; i < vessels_.size(); ++i) {
        prefetchAhead(vessels_, i);
        if (VESSEL2* cb = vessels_[i]->callbacks())
            cb->clbkPreStep(t.start, t.length, t.mjdStart);
    }
}

void Host::propagate(const StepTimes& t)
{
    bodies();  // listed and measured as the vessels are at the step's start
    propagator_.step(bodies_.all(), t.length, options_.physics);  // and measured again as it leaves them
    bodiesMeasuredAt_ = counters_.changes;
}

void Host::advanceClock(const StepTimes& t)
{
    clock_.advance(t.length);
}

void Host::joinMeetingPorts(const StepTimes& t)
{
    for (const PortPair& pair : capture_.pairsToJoin(vessels_, t.end, options_.docking.captureDistance))
        dock(*pair.a, *pair.b);  // refused when an earlier pair took a port
}

void Host::vesselsPostStep(const StepTimes& t)
{
    for (std::size_t i = 0; i < vessels_.size(); ++i) {
        prefetchAhead(vessels_, i);
        if (VESSEL2* cb = vessels_[i]->callbacks())
            cb->clbkPostStep(t.end, t.length, t.mjdEnd);
    }
}

void Host::moveCamera(const StepTimes&)
{
    camera_.update(focus());
}

void Host::updateVisuals(const StepTimes&)
{
    visuals_.updateRange(vessels_, camera_.posGlobal());
}

void Host::watchDebugLine(const StepTimes&)
{
    watchDebugLine();
}

void Host::watchDebugLine()
{
    // A module may have filled the whole line without an end: read no further than it.
    const std::string_view now(debugLine_.data(), strnlen(debugLine_.data(), debugLine_.size()));
    if (debugLineSeen_ == now)
        return;
    debugLineSeen_ = now;
    events_.add({simTime(), DebugEvent{debugLineSeen_}});
}

}  // namespace sim
