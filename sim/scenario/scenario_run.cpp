#include "sim/scenario/scenario_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <variant>

#include "sim/base/errors.h"
#include "sim/scenario/scenario_actions.h"
#include "sim/scenario/scenario_state.h"
#include "sim/scenario/step_range.h"

namespace sim {

namespace {
constexpr double kDefaultRunTime = 600.0;  // [s], when neither option nor scenario says
constexpr double kTimeSlack = 1e-9;        // [s], for comparing step times with action times
constexpr double kStepSlack = 1e-9;        // of a step: what rounding may leave of a whole one
constexpr double kMaxSteps = 1e12;         // a longer run is a mistyped option, not a run
}  // namespace

ScenarioRun::ScenarioRun(const std::filesystem::path& root, Scenario scenario, HostOptions options)
    : scenario_(std::move(scenario))
{
    options.startMjd = scenario_.mjd;
    host_ = std::make_unique<Host>(root, options);
    loadScenario(*host_, scenario_);
    host_->plugins().start();
    for (const ScenarioAction& a : scenario_.actions) {
        if (const std::string problem = checkActionTarget(*host_, a); !problem.empty())
            throw InputError(scenario_.file, a.line, problem);
    }
    host_->checkVessels();  // what the modules did as the scenario was set up
}

double ScenarioRun::endTime(const RunOptions& options) const
{
    if (options.until >= 0.0)
        return options.until;
    for (const ScenarioAction& a : scenario_.actions) {
        if (std::holds_alternative<EndAction>(a.action))
            return a.time;
    }
    return kDefaultRunTime;
}

void ScenarioRun::checkStep(double step, double end) const
{
    sim::checkStep(step);
    // The actions still due by `end`, in place (they are in time order): a scenario may hold
    // millions, and a copy would hold them twice.
    const auto first = scenario_.actions.begin() + static_cast<std::ptrdiff_t>(nextAction_);
    const auto last = std::upper_bound(first, scenario_.actions.end(), end + kTimeSlack,
                                       [](double t, const ScenarioAction& a) { return t < a.time; });
    if (const StepProblem p = stepProblem(*host_, scenario_, std::span(first, last), step); !p.text.empty())
        throw InputError(scenario_.file, p.line, p.text);
}

void ScenarioRun::run(const RunOptions& options, const std::function<void(double)>& progress)
{
    const double end = endTime(options);
    checkStep(options.step, end);
    scripted_ = true;
    // Steps are counted, not summed, so that a run and its saved continuation meet the
    // same step times. Only the last step may be shorter, to end at `end`; a remainder
    // within rounding of a whole step is a whole step.
    const double start = host_->simTime();
    const double count = std::ceil((end - start) / options.step - kStepSlack);
    if (!(count <= kMaxSteps)) {
        char why[160];
        std::snprintf(why, sizeof why, "a run from %g s to %g s in steps of %g s would take %g steps; at most %g", start,
                      end, options.step, count, kMaxSteps);
        throw std::invalid_argument(why);
    }
    const auto steps = static_cast<long long>(count);
    for (long long i = 0; i < steps; ++i) {
        runDueActions();
        const double left = end - host_->simTime();
        host_->step(left < options.step * (1.0 - kStepSlack) ? left : options.step);
        if (progress)
            progress(host_->simTime());
    }
    runDueActions();
    host_->checkVessels();  // the last actions' doing
}

void ScenarioRun::runDueActions()
{
    while (nextAction_ < scenario_.actions.size() &&
           scenario_.actions[nextAction_].time <= host_->simTime() + kTimeSlack) {
        const ScenarioAction& a = scenario_.actions[nextAction_++];
        if (!std::holds_alternative<EndAction>(a.action))
            runAction(*host_, a, scenario_.file);
        host_->watchDebugLine();
    }
}

std::vector<ScenarioAction> ScenarioRun::pending() const
{
    return {scenario_.actions.begin() + static_cast<std::ptrdiff_t>(nextAction_), scenario_.actions.end()};
}

namespace {

// The saved scenario's description: when and from what it was saved, then the description
// of the scenario it was saved from. The file name with any control character as '?', so
// that no line of it can end the description block.
std::string savedDescription(const Scenario& from, double time, double mjd)
{
    std::string file = from.file.string();
    for (char& c : file) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    char when[96];
    std::snprintf(when, sizeof when, "Saved at t = %.10g s (MJD %.8f) of a run of ", time, mjd);
    std::string text = when + file +
                       ".\nIts times count from that moment; the actions that run still had due follow at their\n"
                       "times from it.\n";
    if (!from.description.empty())
        text += "\nThe scenario it was saved from:\n" + from.description;
    return text;
}

}  // namespace

Scenario ScenarioRun::saved()
{
    Scenario s = captureScenario(*host_, scenario_, pending());
    const double now = host_->simTime();
    // A scripted run ends where its scenario says, or after the default time; a save keeps
    // that end, so that running the save ends where running the scenario straight does.
    const bool ownEnd = std::any_of(scenario_.actions.begin(), scenario_.actions.end(),
                                    [](const ScenarioAction& a) { return std::holds_alternative<EndAction>(a.action); });
    if (scripted_ && !ownEnd && now < kDefaultRunTime - kTimeSlack) {
        const ScenarioAction end{kDefaultRunTime - now, 0, EndAction{}, {}};
        s.actions.insert(std::upper_bound(s.actions.begin(), s.actions.end(), end,
                                          [](const ScenarioAction& a, const ScenarioAction& b) { return a.time < b.time; }),
                         end);
    }
    s.description = savedDescription(scenario_, now, host_->mjd());
    return s;
}

}  // namespace sim
