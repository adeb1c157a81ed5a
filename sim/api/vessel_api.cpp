// The VESSEL operations, acting on the host record behind the vessel's handle.

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "host/vessel.h"
#include "sim/api/call_check.h"
#include "sim/api/call_journal.h"
#include "sim/core/current_host.h"
#include "sim/physics/docking.h"
#include "sim/physics/superstructure.h"
#include "sim/core/host.h"
#include "sim/visuals/visual.h"

using sim::recordOf;
using sim::VesselRecord;

char* VESSEL::GetName() const
{
    // The host hands out its own name text, writable, as its interface has it.
    return recordOf(this).nameText();
}

char* VESSEL::GetClassNameA() const
{
    VesselRecord& v = recordOf(this);
    // An empty class name gives null rather than an empty text.
    return v.className().empty() ? nullptr : v.classNameText();
}

PROPELLANT_HANDLE VESSEL::CreatePropellantResource(double maxMass, double mass, double efficiency) const
{
    VesselRecord& v = recordOf(this);
    // The call is noted before the checks, so a refused call still appears in the journal; the
    // other operations here follow the same order.
    sim::noteCall(v, "CreatePropellantResource", maxMass, mass, efficiency);
    // The checks run in order and stop at the first refusal, so one call reports at most one
    // problem; any refusal makes no tank and returns null.
    if (sim::refusedNumber(v, "CreatePropellantResource", "the capacity", maxMass, sim::kMassOrNoneRange) ||
        sim::refusedNumber(v, "CreatePropellantResource", "the mass", mass, sim::kFiniteRange) ||
        sim::refusedNumber(v, "CreatePropellantResource", "the efficiency", efficiency, sim::kNotNegativeRange))
        return nullptr;
    auto& tank = v.propellants.emplace_back(std::make_unique<HostPropellant>(v));
    // max keeps the capacity at 0 or above, whatever the range let through.
    tank->maxMass = std::max(0.0, maxMass);
    // A negative mass means a full tank: the shade's -1 with a capacity of 500 gives 500 kg.
    // Otherwise the mass is capped at the capacity, so 600 into a 500 kg tank gives 500.
    tank->setMass(mass < 0.0 ? tank->maxMass : std::min(mass, tank->maxMass));
    tank->efficiency = efficiency;
    if (!v.defaultPropellant)
        v.defaultPropellant = tank.get();  // the first resource is the default until set
    return tank.get();
}

void VESSEL::SetDefaultPropellantResource(PROPELLANT_HANDLE ph) const
{
    VesselRecord& v = recordOf(this);
    // The tank is looked up by pointer among this vessel's own. The journal records its place in
    // the list, e.g. 1 for the second tank, or -1 for a handle not found.
    const auto it = std::find_if(v.propellants.begin(), v.propellants.end(), [&](const auto& p) { return p.get() == ph; });
    sim::noteCall(v, "SetDefaultPropellantResource", it == v.propellants.end() ? -1.0 : static_cast<double>(it - v.propellants.begin()));
    // An unknown handle leaves the current default as it is.
    v.defaultPropellant = it == v.propellants.end() ? v.defaultPropellant : it->get();
}

double VESSEL::GetFuelMass() const
{
    const VesselRecord& v = recordOf(this);
    sim::noteCall(v, "GetFuelMass");
    // Only the default tank is read, so a vessel without one reports 0 kg.
    return v.defaultPropellant ? v.defaultPropellant->mass() : 0.0;
}

void VESSEL::SetEmptyMass(double mass) const
{
    VesselRecord& v = recordOf(this);
    sim::noteCall(v, "SetEmptyMass", mass);
    // A refused mass leaves the previous empty mass in place.
    if (!sim::refusedNumber(v, "SetEmptyMass", "the empty mass", mass, sim::kMassRange))
        v.setEmptyMass(mass);
}

void VESSEL::SetPMI(const VECTOR3& pmi) const
{
    VesselRecord& v = recordOf(this);
    sim::noteCall(v, "SetPMI", pmi.x, pmi.y, pmi.z);
    // The PMI must pass both the per-component range and the shape check; only then is it kept.
    if (!sim::refusedComponents(v, "SetPMI", "the PMI", pmi, sim::kInertiaOrNoneRange) &&
        !sim::refused(v, "SetPMI", sim::inertiaShapeProblem("the PMI", pmi)))
        v.setPmi(pmi);
}

void VESSEL::ShiftCG(const VECTOR3& shift)
{
    VesselRecord& v = recordOf(this);
    sim::noteCall(v, "ShiftCG", shift.x, shift.y, shift.z);
    // A refused shift moves nothing.
    if (sim::refused(v, "ShiftCG", sim::positionProblem("the shift", shift)))
        return;
    // The meshes, docks, thrusters and camera move by -shift, so each stays at the same place on
    // the body while the origin moves by +shift.
    for (auto& m : v.meshes)
        m.offset -= shift;
    for (auto& d : v.docks)
        d->pos -= shift;
    for (auto& t : v.thrusters)
        t->pos -= shift;
    v.camera.offset -= shift;
    // The global position moves by the shift turned into the global frame. With no rotation, a
    // shift of (0,0,1) moves the origin 1 m along global z, and a thruster at z = -4.35 then reads
    // -5.35 in the vessel frame.
    v.changeState().posGlobal += v.state().rotBodyToGlobal * shift;  // the origin moves; the body stays where it is
}

void VESSEL::SetSize(double size) const
{
    VesselRecord& v = recordOf(this);
    sim::noteCall(v, "SetSize", size);
    if (!sim::refusedNumber(v, "SetSize", "the size", size, sim::kLengthRange))
        v.size = size;
}

void VESSEL::SetClipRadius(double radius) const
{
    VesselRecord& v = recordOf(this);
    sim::noteCall(v, "SetClipRadius", radius);
    if (!sim::refusedNumber(v, "SetClipRadius", "the clip radius", radius, sim::kLengthRange))
        v.clipRadius = radius;
}

void VESSEL::SetVisibilityLimit(double visLimit, double spotLimit) const
{
    VesselRecord& v = recordOf(this);
    sim::noteCall(v, "SetVisibilityLimit", visLimit, spotLimit);
    // Both limits are checked before either is written, so a refusal changes neither.
    if (sim::refusedNumber(v, "SetVisibilityLimit", "the visibility limit", visLimit, sim::kFiniteRange) ||
        sim::refusedNumber(v, "SetVisibilityLimit", "the spot limit", spotLimit, sim::kFiniteRange))
        return;
    v.visibilityLimit = visLimit;
    v.spotLimit = spotLimit;
}

UINT VESSEL::AddMesh(const char* meshName, const VECTOR3* offset) const
{
    VesselRecord& v = recordOf(this);
    // A null offset places the mesh at the vessel's origin.
    const VECTOR3 ofs = offset ? *offset : VECTOR3{0.0, 0.0, 0.0};
    sim::noteCallWithText(&v, "AddMesh", meshName, ofs.x, ofs.y, ofs.z);
    // The offset is checked as a position; a refusal adds no mesh.
    if (sim::refused(v, "AddMesh", sim::positionProblem("the offset", ofs)))
        return static_cast<UINT>(-1);  // no mesh of the vessel's
    // A null name is kept as an empty one, and a new mesh starts with MESHVIS_EXTERNAL visibility.
    v.meshes.push_back({meshName ? meshName : "", ofs, MESHVIS_EXTERNAL});
    // The returned index is the mesh's place in the list, e.g. 0 for the first mesh added.
    return static_cast<UINT>(v.meshes.size() - 1);
}

void VESSEL::SetMeshVisibilityMode(UINT meshIndex, WORD mode) const
{
    VesselRecord& v = recordOf(this);
    sim::noteCall(v, "SetMeshVisibilityMode", meshIndex, mode);
    // An index past the list is ignored silently, without a refusal.
    if (meshIndex < v.meshes.size())
        v.meshes[meshIndex].visibility = mode;
}

MESHHANDLE VESSEL::GetMesh(VISHANDLE visual, UINT index) const
{
    const VesselRecord& v = recordOf(this);
    sim::noteCall(v, "GetMesh", index);
    // Only a visual that exists now is looked into: a module may hold a stale handle.
    sim::Host* host = sim::currentHost();
    // The host's meshesWithheld switch makes every lookup return null.
    if (!host || host->switches().meshesWithheld || !host->visuals().isLive(visual))
        return nullptr;
    const HostVisual& vis = *sim::partOf<HostVisual>(visual);
    // Only a visual owned by this vessel is looked into; another vessel's visual gives null, just
    // as an index past its meshes does.
    if (vis.owner != &v || index >= vis.meshes.size())
        return nullptr;
    return vis.meshes[index].get();
}

DOCKHANDLE VESSEL::CreateDock(const VECTOR3& pos, const VECTOR3& dir, const VECTOR3& rot) const
{
    VesselRecord& v = recordOf(this);
    // With more than three numbers, the nine components go through the list form of the journal
    // entry.
    sim::noteCall(v, "CreateDock", pos.x, pos.y, pos.z, dir.x, dir.y, dir.z, rot.x, rot.y, rot.z);
    // portProblem judges position, direction and rotation together; a refused port makes no dock.
    if (sim::refused(v, "CreateDock", sim::portProblem(pos, dir, rot)))
        return nullptr;
    auto& dock = v.docks.emplace_back(std::make_unique<HostDock>());
    dock->owner = &v;
    // The dock's index is its place in the vessel's list, the same number GetDockHandle and
    // DockingStatus take as a port.
    dock->index = static_cast<int>(v.docks.size() - 1);
    dock->pos = pos, dock->dir = dir, dock->rot = rot;
    return dock.get();
}

DOCKHANDLE VESSEL::GetDockHandle(UINT port) const
{
    const VesselRecord& v = recordOf(this);
    // Result is named as DOCKHANDLE so that noted hands back the handle type, not the host's dock
    // pointer that the conditional yields; a port past the list gives null.
    return sim::noted<DOCKHANDLE>(port < v.docks.size() ? v.docks[port].get() : nullptr, &v, "GetDockHandle", port);
}

void VESSEL::GetDockParams(DOCKHANDLE dock, VECTOR3& pos, VECTOR3& dir, VECTOR3& rot) const
{
    const VesselRecord& v = recordOf(this);
    // A null handle, or one not among this vessel's docks (dockIndex below 0), writes zeros to all
    // three outputs.
    if (!dock || v.dockIndex(sim::partOf<HostDock>(dock)) < 0) {
        pos = dir = rot = {0.0, 0.0, 0.0};
    } else {
        const HostDock& d = *sim::partOf<HostDock>(dock);
        pos = d.pos, dir = d.dir, rot = d.rot;
    }
    sim::noteCall(v, "GetDockParams");
}

UINT VESSEL::DockingStatus(UINT port) const
{
    const VesselRecord& v = recordOf(this);
    // The result is 1 only for an existing port with a mate; a port past the list and an empty
    // port both give 0.
    return sim::noted(port < v.docks.size() && v.docks[port]->mate ? 1u : 0u, &v, "DockingStatus", port);
}

bool VESSEL::Undock(UINT port, const OBJHANDLE exclude) const
{
    VesselRecord& v = recordOf(this);
    sim::noteCall(v, "Undock", port);
    sim::Host* host = sim::currentHost();
    // Each early exit returns false and changes nothing: no host, no such port, nothing docked, a
    // mate owned by `exclude`, or undocking refused by the host's switch.
    if (!host || port >= v.docks.size())
        return false;
    HostDock& dock = *v.docks[port];
    if (!dock.mate || (exclude && dock.mate->owner->handle() == exclude))
        return false;
    if (host->switches().undockingRefused)
        return false;
    // host->undock performs the separation and supplies the result.
    return host->undock(dock);
}

bool VESSEL::GetSuperstructureCG(VECTOR3& cg) const
{
    VesselRecord& v = recordOf(this);
    sim::Host* host = sim::currentHost();
    // A vessel the host no longer lists has no body and reports no superstructure.
    const sim::Body* body = host && host->isVessel(v.handle()) ? &host->bodyOf(v) : nullptr;
    // Only a docked body with positive mass counts. The cg is then the body's centre of gravity
    // relative to this vessel, rotated back into the vessel frame with tmul; otherwise it is zero.
    const bool superstructure = body && body->docked() && body->mass > 0.0;
    cg = superstructure ? v.state().rotBodyToGlobal.tmul(body->cgPosGlobal - v.state().posGlobal) : VECTOR3{0.0, 0.0, 0.0};
    return sim::noted(superstructure, &v, "GetSuperstructureCG");
}

void VESSEL::GetStatusEx(void* status) const
{
    const VesselRecord& v = recordOf(this);
    auto* vs = static_cast<VESSELSTATUS2*>(status);
    // A null pointer or any version other than 2 writes nothing and is only noted.
    if (!vs || vs->version != 2)
        return sim::noteCall(v, "GetStatusEx");
    // Every field from rbody to xpdr, as the host writes them. The lists a caller may ask
    // for with `flag` are not kept here: their counts say none.
    vs->rbody = nullptr;  // the one central body
    vs->base = nullptr;
    vs->port = 0;
    vs->status = 0;       // flying
    vs->rpos = v.state().posGlobal;
    vs->rvel = v.state().velGlobal;
    vs->vrot = v.state().omegaBody;
    vs->arot = sim::anglesFromRotation(v.state().rotBodyToGlobal);
    // The surface coordinates are 0, matching the flying status written above.
    vs->surf_lng = vs->surf_lat = vs->surf_hdg = 0.0;
    // The list counts are 0 and their pointers null, so a caller that reads the lists by count
    // reads nothing.
    vs->nfuel = vs->nthruster = vs->ndockinfo = 0;
    vs->fuel = nullptr;
    vs->thruster = nullptr;
    vs->dockinfo = nullptr;
    vs->xpdr = 0;
    sim::noteCall(v, "GetStatusEx");
}

void VESSEL::Local2Global(const VECTOR3& local, VECTOR3& global) const
{
    const VesselRecord& v = recordOf(this);
    const VECTOR3 point = local;  // `global` may be `local`
    // The point is rotated into the global frame and then the global position is added. With no
    // rotation and the vessel at (10,0,0), the local point (0,0,1) gives (10,0,1).
    global = v.state().rotBodyToGlobal * point + v.state().posGlobal;
    // Noted last, which leaves the call (22 a step for the tether's lights) a leaf.
    sim::noteCall(v, "Local2Global", point.x, point.y, point.z);
}

void VESSEL::AddBeacon(BEACONLIGHTSPEC* spec)
{
    VesselRecord& v = recordOf(this);
    sim::noteCall(v, "AddBeacon");
    // A null spec is dropped. The position is checked only when one is given, then the size and
    // the falloff; any refusal keeps the light off the list.
    if (!spec || (spec->pos && sim::refused(v, "AddBeacon", sim::positionProblem("the light's position", *spec->pos))) ||
        sim::refusedNumber(v, "AddBeacon", "the light's size", spec->size, sim::kLengthRange) ||
        sim::refusedNumber(v, "AddBeacon", "the light's falloff", spec->falloff, sim::kFiniteRange))
        return;
    v.beacons.push_back(spec);
}

void VESSEL::SetCameraOffset(const VECTOR3& offset) const
{
    VesselRecord& v = recordOf(this);
    sim::noteCall(v, "SetCameraOffset", offset.x, offset.y, offset.z);
    // A refused offset leaves the camera where it was.
    if (!sim::refused(v, "SetCameraOffset", sim::positionProblem("the offset", offset)))
        v.camera.offset = offset;
}

void VESSEL::SetCameraDefaultDirection(const VECTOR3& direction) const
{
    // This is the two-argument form with a tilt of zero.
    SetCameraDefaultDirection(direction, 0.0);
}

void VESSEL::SetCameraDefaultDirection(const VECTOR3& direction, double tilt) const
{
    VesselRecord& v = recordOf(this);
    sim::noteCall(v, "SetCameraDefaultDirection", direction.x, direction.y, direction.z, tilt);
    // The direction is checked as a direction and the tilt must be finite; a refusal of either
    // keeps both old values.
    if (sim::refused(v, "SetCameraDefaultDirection", sim::directionProblem("the direction", direction)) ||
        sim::refusedNumber(v, "SetCameraDefaultDirection", "the tilt", tilt, sim::kFiniteRange))
        return;
    v.camera.direction = direction;
    v.camera.tilt = tilt;
}

void VESSEL::GetCameraDefaultDirection(VECTOR3& direction) const
{
    // A plain read of the stored direction, not noted in the journal.
    direction = recordOf(this).camera.direction;
}

void VESSEL::SetCameraRotationRange(double left, double right, double up, double down) const
{
    VesselRecord& v = recordOf(this);
    sim::noteCall(v, "SetCameraRotationRange", left, right, up, down);
    // Each range must lie in kNotNegativeRange. The first refusal stops the call, and none of the
    // four is written.
    if (sim::refusedNumber(v, "SetCameraRotationRange", "the left range", left, sim::kNotNegativeRange) ||
        sim::refusedNumber(v, "SetCameraRotationRange", "the right range", right, sim::kNotNegativeRange) ||
        sim::refusedNumber(v, "SetCameraRotationRange", "the up range", up, sim::kNotNegativeRange) ||
        sim::refusedNumber(v, "SetCameraRotationRange", "the down range", down, sim::kNotNegativeRange))
        return;
    v.camera.left = left, v.camera.right = right, v.camera.up = up, v.camera.down = down;
}

bool VESSEL::Playback() const
{
    sim::noteCall(recordOf(this), "Playback");
    const sim::Host* host = sim::currentHost();
    // Reports the host's playback switch, or false when there is no host.
    return host && host->switches().playback;
}

THRUSTER_HANDLE VESSEL::CreateThruster(const VECTOR3& pos, const VECTOR3& dir, double maxThrust,
                                       PROPELLANT_HANDLE propellant, double isp, double ispRef, double pRef) const
{
    VesselRecord& v = recordOf(this);
    sim::noteCall(v, "CreateThruster", pos.x, pos.y, pos.z, dir.x, dir.y, dir.z, maxThrust, isp, ispRef, pRef);
    // The position, the direction and the four numbers are checked in that order; the first
    // refusal returns null and makes no thruster.
    if (sim::refused(v, "CreateThruster", sim::positionProblem("the position", pos)) ||
        sim::refused(v, "CreateThruster", sim::directionProblem("the direction", dir)) ||
        sim::refusedNumber(v, "CreateThruster", "the maximum thrust", maxThrust, sim::kNotNegativeRange) ||
        sim::refusedNumber(v, "CreateThruster", "the specific impulse", isp, sim::kNotNegativeRange) ||
        sim::refusedNumber(v, "CreateThruster", "the reference impulse", ispRef, sim::kNotNegativeRange) ||
        sim::refusedNumber(v, "CreateThruster", "the reference pressure", pRef, sim::kNotNegativeRange))
        return nullptr;
    auto& t = v.thrusters.emplace_back(std::make_unique<HostThruster>());
    // Only one of this vessel's own tanks feeds it: any other handle leaves it without one.
    const auto tank = std::find_if(v.propellants.begin(), v.propellants.end(),
                                   [&](const auto& p) { return p.get() == propellant; });
    t->pos = pos, t->dir = dir, t->maxThrust = maxThrust;
    t->tank = tank == v.propellants.end() ? nullptr : tank->get();
    t->isp = isp, t->ispRef = ispRef, t->pRef = pRef;
    // The handle is the thruster's own pointer, the one CreateThrusterGroup later looks for in
    // this vessel's list.
    return t.get();
}

THGROUP_HANDLE VESSEL::CreateThrusterGroup(THRUSTER_HANDLE* thrusters, int count, THGROUP_TYPE type) const
{
    VesselRecord& v = recordOf(this);
    sim::noteCall(v, "CreateThrusterGroup", count, type);
    // The group is made even when no handle is given or none belongs to the vessel, in which case
    // it is empty.
    auto& g = v.thrusterGroups.emplace_back(std::make_unique<HostThrusterGroup>());
    g->type = type;
    // Only this vessel's own thrusters join: a null, stale or foreign handle is skipped, so
    // that a group level never writes through it.
    for (int i = 0; thrusters && i < count; ++i) {
        // Each lookup walks the vessel's thrusters, so a group of n handles costs n passes, and a
        // handle given twice joins twice.
        const auto own = std::find_if(v.thrusters.begin(), v.thrusters.end(),
                                      [&](const auto& t) { return t.get() == thrusters[i]; });
        if (own != v.thrusters.end())
            g->thrusters.push_back(own->get());
    }
    return g.get();
}

