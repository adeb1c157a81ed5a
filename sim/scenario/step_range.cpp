/*
 * Judges a fixed time step against the host's state as it is now. checkStep enforces the fixed
 * bounds. stepProblem then asks spinProblem, which scans the host's vessels in order for too much
 * turn per step. If none is found it asks burnProblem, which scans the pending thrust actions for
 * a start delayed too far. The first problem found is returned, and empty text means the step is
 * acceptable.
 */
#include "sim/scenario/step_range.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "sim/core/host.h"
#include "sim/base/text_parse.h"

namespace sim {

namespace {

constexpr double kDegPerRad = 57.29577951308232;
// Taken off in the step rounding so that an action time within float error of a step boundary
// starts at that boundary, not one step later.
constexpr double kTimeSlack = 1e-9;  // [s], as the run compares step times with action times

std::string formatted(const char* format, double a, double b, double c, double d)
{
    char text[200];
    // snprintf cuts longer text to 199 characters.
    std::snprintf(text, sizeof text, format, a, b, c, d);
    return text;
}

// The first vessel that turns more than kMaxTurnPerStep in a step of `step` [s].
StepProblem spinProblem(const Host& host, const Scenario& scenario, double step)
{
    for (std::size_t i = 0; i < host.vesselCount(); ++i) {
        const VesselRecord& v = *host.vesselAt(i);
        const double rate = length(v.state().omegaBody) * kDegPerRad;  // [deg/s]
        // Written negated so that a NaN rate counts as no problem.
        if (!(rate * step > kMaxTurnPerStep))
            continue;
        // The line is 0 when the scenario has no entry of that name.
        const ScenarioVessel* entry = scenario.findVessel(v.name());
        return {"a step of " + formatted("%g s turns ", step, 0, 0, 0) + excerpt(v.name()) +
                    formatted(" (spinning at %.3g deg/s) by %.3g degrees; at most %g degree a step, since its "
                              "attitude and the payload angle are sampled once a step: use a step of at most %.3g s",
                              rate, rate * step, kMaxTurnPerStep, kMaxTurnPerStep / rate),
                entry ? entry->line : 0};
    }
    return {};
}

// The first burn that starts so late that its vessel's orbit turns more than
// kMaxBurnDelayTurn in the delay.
StepProblem burnProblem(const Host& host, std::span<const ScenarioAction> pending, double step)
{
    const double now = host.simTime();
    for (const ScenarioAction& a : pending) {
        // An argument that does not parse as a number counts as level 0, so that burn is skipped.
        if (a.kind != ActionKind::Thrust || a.time <= now || !(parseDouble(a.args[2]).value_or(0.0) > 0.0))
            continue;
        const VesselRecord* v = host.findVessel(std::string(a.args[0]));
        if (!v)
            continue;
        // Example: now 0, time 2.5, step 1 gives ceil(2.5) = 3, a delay of 0.5 s. A time of
        // exactly 3 starts at 3 with no delay.
        const double starts = now + std::ceil((a.time - now) / step - kTimeSlack / step) * step;
        const double r = length(v->state().posGlobal);
        // |r × v| / r² is the angular rate of the position vector about the origin.
        const double turnRate = length(crossp(v->state().posGlobal, v->state().velGlobal)) / (r * r) * kDegPerRad;  // [deg/s]
        const double delay = starts - a.time;
        if (!(turnRate * delay > kMaxBurnDelayTurn))
            continue;
        return {formatted("the burn due at %g s starts at %g s with steps of %g s; the orbit turns %.3g degrees "
                          "meanwhile",
                          a.time, starts, step, turnRate * delay) +
                    formatted(", more than the %g degree a burn may be off its direction: use a step that meets "
                              "%g s, or one of at most %.3g s",
                              kMaxBurnDelayTurn, a.time, kMaxBurnDelayTurn / turnRate, 0),
                a.line};
    }
    return {};
}

}  // namespace

void checkStep(double step)
{
    // The negated test also rejects a NaN step.
    if (!(step >= kMinStep && step <= kMaxStep))
        throw std::invalid_argument(
            formatted("the step must be from %g s to %g s, not %g s", kMinStep, kMaxStep, step, 0));
}

StepProblem stepProblem(const Host& host, const Scenario& scenario, std::span<const ScenarioAction> pending,
                        double step)
{
    if (StepProblem p = spinProblem(host, scenario, step); !p.text.empty())
        return p;
    return burnProblem(host, pending, step);
}

}  // namespace sim
