// A run of a scenario: a host set up from it, its plug-ins started, its actions carried
// out at their times, stepped at a fixed step to an end time.
#pragma once

#include <functional>
#include <limits>
#include <memory>

#include "sim/core/host.h"
#include "sim/scenario/scenario.h"

namespace sim {

struct RunOptions {
    double step = 0.1;    // [s]
    double until = -1.0;  // end time [s]; below 0: the scenario's "end" action, else 600 s
};

class ScenarioRun {
public:
    // Sets everything up and checks every action against the host (vessels, commands),
    // so that a bad scenario fails before the first step. Throws InputError.
    ScenarioRun(const std::filesystem::path& root, Scenario scenario, HostOptions options = {});

    // Refuses a step [s] for running from now to `end` [s]: std::invalid_argument outside
    // kMinStep..kMaxStep, InputError (the vessel's or the action's line) when it is too
    // coarse for a vessel's spin or a burn's time (see step_range.h). run() checks its own.
    void checkStep(double step, double end = std::numeric_limits<double>::infinity()) const;
    // The end time the options and the scenario give [s].
    double endTime(const RunOptions& options) const;
    // Steps to the end time; `progress` is called after every step with the time.
    void run(const RunOptions& options, const std::function<void(double)>& progress = {});

    Host& host() { return *host_; }
    const Scenario& scenario() const { return scenario_; }
    // Carries out the actions due at the host's time now (run() does so between steps):
    // each at the first step boundary at or after its time, in the scenario's order. Its
    // event carries the time it ran and the time it was due.
    void runDueActions();
    // The actions not yet carried out.
    std::vector<ScenarioAction> pending() const;
    // The scenario of the state now, for saving: its description says when and from what it
    // was saved; it has the pending actions, their times from now, and, once run() has run
    // a scenario without an `end` action, one at the default end time, so that running the
    // saved scenario ends where running this one straight does.
    Scenario saved();

private:
    Scenario scenario_;
    std::unique_ptr<Host> host_;
    std::size_t nextAction_ = 0;
    bool scripted_ = false;  // run() has run: the scenario's end is the run's
};

}  // namespace sim
