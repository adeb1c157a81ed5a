/*
 * Turns a check's outcome into a refusal. The numeric forms take the words of a range check,
 * append the value that failed, and pass them to `refused`, which is the only one that reports to
 * the current host.
 */
#include "sim/api/call_check.h"

#include "sim/core/current_host.h"
#include "sim/core/host.h"

namespace sim {

bool refused(const VesselRecord& vessel, const char* call, const std::optional<std::string>& problem)
{
    if (!problem) [[likely]]
        return false;
    // With no current host the call is still refused; it simply goes unreported.
    if (Host* host = currentHost())
        host->refuseCall(vessel, call, *problem);
    return true;
}

bool refusedNumber(const VesselRecord& vessel, const char* call, std::string_view what, double value,
                   const ValueRange& range)
{
    auto problem = rangeProblem(what, value, range);
    if (problem)
        *problem += ", not " + numberText(value);
    return refused(vessel, call, problem);
}

bool refusedComponents(const VesselRecord& vessel, const char* call, std::string_view what, const VECTOR3& value,
                       const ValueRange& range)
{
    auto problem = componentsProblem(what, value, range);
    if (problem)
        *problem += ", not " + vectorText(value);
    return refused(vessel, call, problem);
}

}  // namespace sim
