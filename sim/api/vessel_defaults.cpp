/*
 * Moves a vessel's kinematic state between its record, its scenario entry (angles in degrees) and
 * a version 2 VESSELSTATUS2 (angles in radians). Saving also appends propellant, thruster and dock
 * entries to the entry. Applying a status writes the record only after each of its four vectors
 * passes its check.
 */
#include "sim/api/vessel_defaults.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "host/records.h"
#include "sim/api/call_check.h"
#include "sim/scenario/scenario.h"
#include "sim/records/vessel_record.h"

namespace sim {

namespace {
constexpr double kDegree = M_PI / 180.0;  // scenario files give angles in degrees
}  // namespace

void saveDefaultState(VesselRecord& v, FILEHANDLE scn)
{
    if (!scn)
        return;
    // The handle is taken as a ScenarioVessel with no check beyond null.
    ScenarioVessel& sv = *static_cast<ScenarioVessel*>(scn);
    sv.rpos = v.state().posGlobal;
    sv.rvel = v.state().velGlobal;
    sv.arot = anglesFromRotation(v.state().rotBodyToGlobal) / kDegree;
    sv.vrot = v.state().omegaBody / kDegree;
    for (std::size_t p = 0; p < v.propellants.size(); ++p) {
        const HostPropellant& tank = *v.propellants[p];
        // Each tank is saved as its fill fraction, or 0 for a tank whose capacity is not positive,
        // so nothing is divided by zero: 300 kg in a 1200 kg tank gives 0.25.
        sv.propellantLevels.emplace_back(static_cast<int>(p), tank.maxMass > 0.0 ? tank.mass() / tank.maxMass : 0.0);
    }
    for (std::size_t t = 0; t < v.thrusters.size(); ++t) {
        // Only thrusters that are firing get an entry, keyed by their index.
        if (v.thrusters[t]->level > 0.0)
            sv.thrusterLevels.emplace_back(static_cast<int>(t), v.thrusters[t]->level);
    }
    for (const auto& d : v.docks) {
        // Only docked ports are written, with the mate's port index and its vessel's name.
        if (d->mate)
            sv.docks.push_back({d->index, d->mate->index, d->mate->owner->name(), 0});
    }
}

void loadDefaultState(FILEHANDLE scn, void* status)
{
    auto* vs = static_cast<VESSELSTATUS2*>(status);
    // A null handle, a null status or any other version leaves the status untouched.
    if (!scn || !vs || vs->version != 2)
        return;
    const ScenarioVessel& sv = *static_cast<const ScenarioVessel*>(scn);
    vs->status = 0;  // flying
    vs->rpos = sv.rpos;
    vs->rvel = sv.rvel;
    vs->arot = sv.arot * kDegree;
    vs->vrot = sv.vrot * kDegree;
}

void applyDefaultState(VesselRecord& v, const void* status)
{
    const auto* vs = static_cast<const VESSELSTATUS2*>(status);
    if (!vs || vs->version != 2)
        return;
    // A module may have filled the record itself: it is held to what a scenario may hold.
    const auto refusedVector = [&](const char* what, const VECTOR3& x, double bound, const char* unit) {
        const bool finite = std::isfinite(x.x) && std::isfinite(x.y) && std::isfinite(x.z);
        std::optional<std::string> problem;
        if (!finite || length(x) > bound)
            problem = std::string("the status's ") + what + " " + vectorText(x) + " is " +
                      (finite ? "beyond " + numberText(bound) + " " + unit : std::string("not finite"));
        // When the vector passes, refused is given an empty problem, and its result alone decides
        // whether the call goes on.
        return refused(v, "clbkSetStateEx", problem);
    };
    // The checks stop at the first refused vector, and nothing is written unless all four pass.
    // The vrot bound is kMaxSpinRate scaled from degrees to rad/s.
    if (refusedVector("rpos", vs->rpos, kMaxPositionRadius, "m") || refusedVector("rvel", vs->rvel, kMaxSpeed, "m/s") ||
        refusedVector("arot", vs->arot, std::numeric_limits<double>::max(), "rad") ||
        refusedVector("vrot", vs->vrot, kMaxSpinRate * kDegree, "rad/s"))
        return;
    KinematicState& state = v.changeState();
    state.posGlobal = vs->rpos;
    state.velGlobal = vs->rvel;
    state.rotBodyToGlobal = rotationFromAngles(vs->arot);
    state.omegaBody = vs->vrot;
}

void lookForward(VesselRecord& v)
{
    v.camera.direction = {0.0, 0.0, 1.0};
    v.camera.tilt = 0.0;
}

}  // namespace sim
