// Global host services, acting on the current host.

#include <algorithm>
#include <array>
#include <string_view>

#include "host/oapi.h"
#include "sim/api/call_journal.h"
#include "sim/core/current_host.h"
#include "sim/core/host.h"
#include "sim/visuals/visual.h"

namespace {

// A mesh of a visual that exists now: modules get meshes only from GetMesh, and may keep
// a handle past its visual's end.
bool liveMesh(MESHHANDLE mesh)
{
    sim::Host* host = sim::currentHost();
    // A mesh counts as live only while some visual of the current host holds it; with no host, no
    // mesh is live.
    return host && host->visuals().holdsMesh(mesh);
}

}  // namespace

VESSEL* oapiGetVesselInterface(OBJHANDLE vessel)
{
    sim::Host* host = sim::currentHost();
    // recordOf is reached only for a handle the host knows as a vessel; any other handle gives a
    // null interface.
    VESSEL* iface = host && host->isVessel(vessel) ? sim::recordOf(vessel).iface : nullptr;
    return sim::noted(iface, nullptr, "oapiGetVesselInterface");
}

DWORD oapiGetVesselCount()
{
    const sim::Host* host = sim::currentHost();
    return sim::noted(host ? static_cast<DWORD>(host->vesselCount()) : DWORD{0}, nullptr, "oapiGetVesselCount");
}

OBJHANDLE oapiGetVesselByIndex(int index)
{
    const sim::Host* host = sim::currentHost();
    // A negative index is stopped before the cast to size_t, where it would wrap to a huge value;
    // a null record from vesselAt gives a null handle.
    sim::VesselRecord* v = host && index >= 0 ? host->vesselAt(static_cast<std::size_t>(index)) : nullptr;
    return sim::noted(v ? v->handle() : OBJHANDLE{}, nullptr, "oapiGetVesselByIndex", index);
}

void oapiCameraGlobalPos(VECTOR3* pos)
{
    sim::noteCall("oapiCameraGlobalPos");
    const sim::Host* host = sim::currentHost();
    // A null `pos` is ignored; with no host the camera reads as the origin.
    if (pos)
        *pos = host ? host->camera().posGlobal() : VECTOR3{0.0, 0.0, 0.0};
}

MATERIAL* oapiMeshMaterial(MESHHANDLE mesh, DWORD index)
{
    VisualMesh* m = liveMesh(mesh) ? sim::partOf<VisualMesh>(mesh) : nullptr;
    // The mesh's file name is journaled only for a live mesh, so a stale handle is noted with no
    // text.
    sim::noteCallWithText(nullptr, "oapiMeshMaterial", m ? m->file->name.c_str() : nullptr, index);
    // An index at or past the list gives null, e.g. 3 for a mesh with 3 materials.
    if (!m || index >= m->materials.size())
        return nullptr;
    return &m->materials[index];
}

char* oapiDebugString()
{
    sim::Host* host = sim::currentHost();
    if (host)
        return host->debugString();
    // One static line is shared by every call made without a host, so text written there is never
    // shown.
    static std::array<char, sim::Host::kDebugLineSize> scratch{};  // no host: a harmless sink
    return scratch.data();
}

void oapiVCSetNeighbours(int left, int right, int top, int bottom)
{
    sim::noteCall("oapiVCSetNeighbours", left, right, top, bottom);
    if (sim::Host* host = sim::currentHost())
        host->cockpit().setNeighbours({left, right, top, bottom});
}
