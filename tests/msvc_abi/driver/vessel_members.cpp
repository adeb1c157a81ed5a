// The VESSEL members of the fake host, exported under their decorated names. Each logs
// its call with `self` the VESSEL* (arguments in the Call fields noted per member) and
// answers from, or writes to, the record of the vessel named by the host-owned bytes.

#include "fake_host.h"

#include "runtime.h"

using fake::of;

namespace {

// Logs a handle the member returns and returns it.
void* hand(const void*& slot, void* handle)
{
    slot = handle;
    return handle;
}

void put(double* d, const VECTOR3& v)
{
    d[0] = v.x;
    d[1] = v.y;
    d[2] = v.z;
}

fake::Dock* dockOf(fake::Vessel& v, DOCKHANDLE h)
{
    for (int i = 0; i < v.docks; ++i) {
        if (h == &v.dock[i])
            return &v.dock[i];
    }
    return nullptr;
}

}  // namespace

// d: maxMass, mass, efficiency; p[0]: the handle returned.
PROPELLANT_HANDLE VESSEL::CreatePropellantResource(double maxMass, double mass, double efficiency) const
{
    Call& c = logCall(Op::CreatePropellantResource, this);
    c.d[0] = maxMass, c.d[1] = mass, c.d[2] = efficiency;
    fake::Vessel& v = of(this);
    if (v.propellants == 4)
        return nullptr;
    if (!v.hasFuel) {
        v.hasFuel = true;
        v.fuelMax = maxMass;
        v.fuelMass = mass < 0 ? maxMass : mass;
    }
    return hand(c.p[0], &v.propellantToken[v.propellants++]);
}

// p[0]: the handle.
void VESSEL::SetDefaultPropellantResource(PROPELLANT_HANDLE ph) const { logCall(Op::SetDefaultPropellantResource, this).p[0] = ph; }

// d[0..5]: pos, dir (rot stays in the dock record); p[0]: the handle returned.
DOCKHANDLE VESSEL::CreateDock(const VECTOR3& pos, const VECTOR3& dir, const VECTOR3& rot) const
{
    Call& c = logCall(Op::CreateDock, this);
    put(c.d, pos), put(c.d + 3, dir);
    fake::Vessel& v = of(this);
    if (v.docks == fake::kDocks)
        return nullptr;
    v.dock[v.docks] = {pos, dir, rot, false};
    return hand(c.p[0], &v.dock[v.docks++]);
}

// n[0]: port.
DOCKHANDLE VESSEL::GetDockHandle(UINT port) const
{
    logCall(Op::GetDockHandle, this).n[0] = port;
    fake::Vessel& v = of(this);
    return port < static_cast<UINT>(v.docks) ? &v.dock[port] : nullptr;
}

// p[0]: the handle.
void VESSEL::GetDockParams(DOCKHANDLE dock, VECTOR3& pos, VECTOR3& dir, VECTOR3& rot) const
{
    logCall(Op::GetDockParams, this).p[0] = dock;
    if (const fake::Dock* d = dockOf(of(this), dock))
        pos = d->pos, dir = d->dir, rot = d->rot;
}

// n[0]: port, n[1]: the result.
UINT VESSEL::DockingStatus(UINT port) const
{
    Call& c = logCall(Op::DockingStatus, this);
    c.n[0] = port;
    fake::Vessel& v = of(this);
    return static_cast<UINT>(c.n[1] = port < static_cast<UINT>(v.docks) && v.dock[port].docked);
}

// n[0]: port, p[0]: exclude, n[1]: the result.
bool VESSEL::Undock(UINT port, const OBJHANDLE exclude) const
{
    Call& c = logCall(Op::Undock, this);
    c.n[0] = port, c.p[0] = exclude;
    fake::Vessel& v = of(this);
    const bool done = port < static_cast<UINT>(v.docks) && v.dock[port].docked;
    if (done)
        v.dock[port].docked = false;
    c.n[1] = done;
    return done;
}

// text: the name; n[1]: offset given; d[0..2]: offset; n[0]: the index returned.
UINT VESSEL::AddMesh(const char* meshName, const VECTOR3* offset) const
{
    Call& c = logCall(Op::AddMesh, this);
    rt::copy(c.text, meshName, sizeof c.text);
    if ((c.n[1] = offset != nullptr))
        put(c.d, *offset);
    fake::Vessel& v = of(this);
    if (v.meshes < fake::kMeshes)
        rt::copy(v.meshName[v.meshes], meshName, sizeof v.meshName[0]);
    return static_cast<UINT>(c.n[0] = v.meshes++);
}

// n[0]: index, n[1]: mode.
void VESSEL::SetMeshVisibilityMode(UINT meshIndex, WORD mode) const
{
    Call& c = logCall(Op::SetMeshVisibilityMode, this);
    c.n[0] = meshIndex, c.n[1] = mode;
}

// p[0]: visual, n[0]: index, p[1]: the mesh returned.
MESHHANDLE VESSEL::GetMesh(VISHANDLE visual, UINT meshIndex) const
{
    Call& c = logCall(Op::GetMesh, this);
    c.p[0] = visual, c.n[0] = meshIndex;
    fake::Vessel& v = of(this);
    if (visual != &v.visualToken || meshIndex >= fake::kVisualMeshes)
        return nullptr;
    return hand(c.p[1], &v.visualMesh[meshIndex]);
}

void VESSEL::SetSize(double size) const { logCall(Op::SetSize, this).d[0] = size; }
void VESSEL::SetClipRadius(double radius) const { logCall(Op::SetClipRadius, this).d[0] = radius; }
void VESSEL::SetVisibilityLimit(double visLimit, double spotLimit) const
{
    Call& c = logCall(Op::SetVisibilityLimit, this);
    c.d[0] = visLimit, c.d[1] = spotLimit;
}
void VESSEL::SetEmptyMass(double mass) const { logCall(Op::SetEmptyMass, this).d[0] = mass; }

// d[0]: the result.
double VESSEL::GetFuelMass() const
{
    const fake::Vessel& v = of(this);
    return logCall(Op::GetFuelMass, this).d[0] = v.hasFuel ? v.fuelMass : 0.0;
}

void VESSEL::SetPMI(const VECTOR3& pmi) const { put(logCall(Op::SetPMI, this).d, pmi); }
void VESSEL::ShiftCG(const VECTOR3& shift) { put(logCall(Op::ShiftCG, this).d, shift); }

bool VESSEL::GetSuperstructureCG(VECTOR3& cg) const
{
    logCall(Op::GetSuperstructureCG, this);
    cg = of(this).superstructureCG;
    return true;
}

// n[0]: version, n[1]: flag, as the caller set them; p[0]: the record.
void VESSEL::GetStatusEx(void* status) const
{
    Call& c = logCall(Op::GetStatusEx, this);
    auto* s = static_cast<VESSELSTATUS2*>(status);
    c.n[0] = s->version, c.n[1] = s->flag, c.p[0] = status;
    if (s->version != 2)
        return;
    // Every field from rbody to xpdr, with values that differ from the state vectors, so
    // that a reader at a wrong offset gets a wrong result.
    const fake::Vessel& v = of(this);
    s->rbody = const_cast<char*>(&v.visualToken);
    s->base = nullptr;
    s->port = 0x5a5a;
    s->status = 0;
    s->rpos = v.rpos;
    s->rvel = v.rvel;
    s->vrot = {{0.25, -0.5, 0.75}};
    s->arot = {{1.0, -2.0, 3.0}};
    s->surf_lng = s->surf_lat = s->surf_hdg = -7.0;
    s->nfuel = s->nthruster = s->ndockinfo = 0;
    s->xpdr = 0x77;
}

void VESSEL::Local2Global(const VECTOR3& local, VECTOR3& global) const
{
    logCall(Op::Local2Global, this);
    const fake::Vessel& v = of(this);
    VECTOR3 g;
    for (int i = 0; i < 3; ++i)
        g.data[i] = v.rot[i][0] * local.x + v.rot[i][1] * local.y + v.rot[i][2] * local.z + v.globalPos.data[i];
    global = g;
}

// p[0]: the record.
void VESSEL::AddBeacon(BEACONLIGHTSPEC* spec)
{
    logCall(Op::AddBeacon, this).p[0] = spec;
    fake::Vessel& v = of(this);
    if (v.beacons < fake::kBeacons)
        v.beacon[v.beacons++] = spec;
}

void VESSEL::SetCameraOffset(const VECTOR3& offset) const { put(logCall(Op::SetCameraOffset, this).d, offset); }
void VESSEL::SetCameraDefaultDirection(const VECTOR3& direction) const
{
    put(logCall(Op::SetCameraDefaultDirection, this).d, direction);
}
// d[0..2]: direction, d[3]: tilt.
void VESSEL::SetCameraDefaultDirection(const VECTOR3& direction, double tilt) const
{
    Call& c = logCall(Op::SetCameraDefaultDirectionTilt, this);
    put(c.d, direction);
    c.d[3] = tilt;
}
void VESSEL::GetCameraDefaultDirection(VECTOR3& direction) const
{
    logCall(Op::GetCameraDefaultDirection, this);
    direction = {{0, 0, 1}};
}
void VESSEL::SetCameraRotationRange(double left, double right, double up, double down) const
{
    Call& c = logCall(Op::SetCameraRotationRange, this);
    c.d[0] = left, c.d[1] = right, c.d[2] = up, c.d[3] = down;
}

bool VESSEL::Playback() const
{
    logCall(Op::Playback, this);
    return of(this).playback;
}

char* VESSEL::GetName() const
{
    logCall(Op::GetName, this);
    return of(this).name;
}

char* VESSEL::GetClassNameA() const
{
    logCall(Op::GetClassName, this);
    fake::Vessel& v = of(this);
    return v.hasClassName ? v.className : nullptr;
}

// d[0..2]: pos, d[3..5]: dir, d[6]: thrust, d[7]: isp; p[0]: propellant, p[1]: the
// handle returned; the remaining doubles (ispRef, pRef) in n[0], n[1] as bit patterns.
THRUSTER_HANDLE VESSEL::CreateThruster(const VECTOR3& pos, const VECTOR3& dir, double maxThrust,
                                       PROPELLANT_HANDLE propellant, double isp, double ispRef, double pRef) const
{
    Call& c = logCall(Op::CreateThruster, this);
    put(c.d, pos), put(c.d + 3, dir);
    c.d[6] = maxThrust, c.d[7] = isp, c.p[0] = propellant;
    __builtin_memcpy(&c.n[0], &ispRef, sizeof ispRef);
    __builtin_memcpy(&c.n[1], &pRef, sizeof pRef);
    fake::Vessel& v = of(this);
    if (v.thrusters == 4)
        return nullptr;
    return hand(c.p[1], &v.thrusterToken[v.thrusters++]);
}

// p[0]: first thruster, p[1]: the group returned; n[0]: count, n[1]: type.
THGROUP_HANDLE VESSEL::CreateThrusterGroup(THRUSTER_HANDLE* thrusters, int count, THGROUP_TYPE type) const
{
    Call& c = logCall(Op::CreateThrusterGroup, this);
    c.p[0] = count > 0 ? thrusters[0] : nullptr, c.n[0] = count, c.n[1] = type;
    fake::Vessel& v = of(this);
    if (v.groups == 4)
        return nullptr;
    return hand(c.p[1], &v.groupToken[v.groups++]);
}
