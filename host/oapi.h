// Global host services: the vessel list, the camera, mesh materials, the virtual cockpit,
// custom commands and the debug line. Free functions, with the host's declarations to the
// letter (on Windows they travel in the decorated names a module imports).
#pragma once

#include "host/handles.h"
#include "host/platform.h"
#include "host/records.h"
#include "host/vector.h"

class VESSEL;

// Vessels. Indices run from 0 to oapiGetVesselCount() - 1 and follow creation order.
OAPIFUNC VESSEL* oapiGetVesselInterface(OBJHANDLE vessel);  // null for an unknown handle
OAPIFUNC DWORD oapiGetVesselCount();
OAPIFUNC OBJHANDLE oapiGetVesselByIndex(int index);         // null when out of range

// The camera's position in the global frame [m].
OAPIFUNC void oapiCameraGlobalPos(VECTOR3* pos);

// Material `index` (from 0, in the mesh file's material list) of a mesh. For a visual's
// mesh this is the live record the host draws with: it stays at its address, readable and
// writable, until the visual is destroyed. Null when out of range. The real host faults
// when given a null mesh: pass only a mesh GetMesh gave.
OAPIFUNC MATERIAL* oapiMeshMaterial(MESHHANDLE mesh, DWORD index);

// Links of the virtual cockpit station being loaded: the stations reached by moving left,
// right, up and down; -1 for none.
OAPIFUNC void oapiVCSetNeighbours(int left, int right, int top, int bottom);

// Custom commands the user can pick from a list by label. The host copies neither text:
// both must live until the command is withdrawn. The function is called with `context`.
using CustomFunc = void (*)(void* context);
OAPIFUNC DWORD oapiRegisterCustomCmd(char* label, char* description, CustomFunc func, void* context);
OAPIFUNC bool oapiUnregisterCustomCmd(int cmdId);

// The one-line debug text shown to the user: a writable buffer of at least 256 bytes.
OAPIFUNC char* oapiDebugString();
