// The host's look at its vessels: a module's refused call, and states that are no longer
// finite, each stopping the simulation with an error that names the vessel.
#include <cmath>
#include <cstdio>

#include "sim/base/text_parse.h"
#include "sim/core/host.h"
#include "sim/records/vessel_prefetch.h"
#include "sim/core/run_errors.h"
#include "sim/records/vessel_geometry.h"

namespace sim {

namespace {

std::string vesselText(const VesselRecord& v)
{
    return "vessel " + excerpt(v.name()) + " (class " + excerpt(v.className()) + ")";
}

std::string timeText(double t)
{
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.10g s", t);
    return buf;
}

bool finite(const VECTOR3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The sum of every number of the state: finite whenever each of them is, unless they are
// so large that the sum overflows, which the part-by-part look then tells apart.
double stateSum(const KinematicState& s)
{
    double sum = s.posGlobal.x + s.posGlobal.y + s.posGlobal.z + s.velGlobal.x + s.velGlobal.y + s.velGlobal.z +
                 s.omegaBody.x + s.omegaBody.y + s.omegaBody.z;
    for (const auto& row : s.rotBodyToGlobal.m)
        sum += row[0] + row[1] + row[2];
    return sum;
}

// The parts of the state that are not finite, named, with their values: "" when all are.
std::string nonFiniteParts(const KinematicState& s)
{
    std::string parts;
    const auto add = [&](const char* name, const VECTOR3& v) {
        if (finite(v))
            return;
        parts += (parts.empty() ? "" : ", ") + std::string(name) + " " + vectorText(v);
    };
    add("position [m]", s.posGlobal);
    add("velocity [m/s]", s.velGlobal);
    const Mat3& r = s.rotBodyToGlobal;
    for (int row = 0; row < 3; ++row) {
        if (!finite({r(row, 0), r(row, 1), r(row, 2)})) {
            parts += (parts.empty() ? "" : ", ") + std::string("attitude");
            break;
        }
    }
    add("angular velocity [rad/s]", s.omegaBody);
    return parts;
}

}  // namespace

void Host::refuseCall(const VesselRecord& vessel, const char* call, const std::string& problem)
{
    if (!refusedCall_.empty())
        return;  // the first one stops the run; it is the one to mend first
    refusedCall_ = vesselText(vessel) + ": its module's call " + call + " at t = " + timeText(simTime()) +
                   " was refused: " + problem;
}

void Host::throwRefusedCallNow()
{
    const std::string text = std::move(refusedCall_);
    refusedCall_.clear();
    throw ModuleCallError(text);
}

void Host::checkStates(const StepTimes* step) const
{
    for (std::size_t i = 0; i < vessels_.size(); ++i) {
        prefetchStepFieldsAhead(vessels_, i);
        const auto& v = vessels_[i];
        if (std::isfinite(stateSum(v->state()))) [[likely]]
            continue;
        const std::string parts = nonFiniteParts(v->state());
        if (parts.empty())
            continue;  // only the sum overflowed
        const std::string when = step ? "after the step from t = " + timeText(step->start) + " to " + timeText(step->end)
                                      : "at t = " + timeText(simTime());
        throw NonFiniteStateError(vesselText(*v) + ": its state is not finite " + when + ": " + parts +
                                  "; the simulation stops here");
    }
}

void Host::checkVessels()
{
    throwRefusedCall();
    checkStates(nullptr);
}

void Host::checkMotion(const StepTimes& t)
{
    checkStates(&t);
}

}  // namespace sim
