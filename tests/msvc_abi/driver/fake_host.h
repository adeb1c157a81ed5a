// The fake host behind the exported operations: a few vessel records that the operations
// read and write, and a log of every call with its arguments, which the checks query.
// A vessel handle (OBJHANDLE) is the address of its fake::Vessel; dock, propellant,
// thruster, group and visual handles are addresses of the record's own tokens, and a mesh
// handle is the address of a Mesh.
#pragma once

#include "host_interface.h"

// Every logged operation. Arguments land in Call as noted at each operation
// (vessel_members.cpp, host_functions.cpp, vessel2.cpp).
enum class Op : unsigned char {
    Vessel2Ctor,
    DefaultCallback,
    CreatePropellantResource,
    SetDefaultPropellantResource,
    CreateDock,
    GetDockHandle,
    GetDockParams,
    DockingStatus,
    Undock,
    AddMesh,
    SetMeshVisibilityMode,
    GetMesh,
    SetSize,
    SetClipRadius,
    SetVisibilityLimit,
    SetEmptyMass,
    GetFuelMass,
    SetPMI,
    ShiftCG,
    GetSuperstructureCG,
    GetStatusEx,
    Local2Global,
    AddBeacon,
    SetCameraOffset,
    SetCameraDefaultDirection,
    SetCameraDefaultDirectionTilt,
    GetCameraDefaultDirection,
    SetCameraRotationRange,
    Playback,
    GetName,
    GetClassName,
    CreateThruster,
    CreateThrusterGroup,
    GetVesselInterface,
    GetVesselCount,
    GetVesselByIndex,
    CameraGlobalPos,
    MeshMaterial,
    VCSetNeighbours,
    RegisterCustomCmd,
    UnregisterCustomCmd,
    OpenDialogEx,
    FindDialog,
    CloseDialog,
    DefDialogProc,
    DebugString,
    InitLib,
    Date2Int,
};

struct Call {
    Op op;
    const void* self;  // VESSEL* for members, VESSEL2* for the constructor and defaults
    double d[8];       // double arguments, vectors as three consecutive entries
    const void* p[4];  // pointer arguments and pointer results
    long long n[4];    // integer arguments and integer results
    char text[48];     // a copied string argument
};

namespace fake {

constexpr int kMaterials = 24;  // per mesh; the tether's lamps go up to material 19
constexpr int kVisualMeshes = 4;
constexpr int kDocks = 8;
constexpr int kMeshes = 8;
constexpr int kBeacons = 32;

struct Mesh {
    MATERIAL material[kMaterials];
};

struct Dock {
    VECTOR3 pos, dir, rot;
    bool docked;
};

struct Vessel {
    char name[24];
    char className[24];
    bool hasClassName;
    VESSEL* iface;  // what oapiGetVesselInterface answers
    // What the host answers with.
    VECTOR3 globalPos;  // Local2Global: global = rot * local + globalPos
    double rot[3][3];
    VECTOR3 rpos, rvel;       // GetStatusEx
    VECTOR3 superstructureCG;  // vessel frame
    bool playback;
    // What the module declared.
    double fuelMax, fuelMass;
    bool hasFuel;
    Dock dock[kDocks];
    int docks;
    char meshName[kMeshes][32];
    int meshes;
    BEACONLIGHTSPEC* beacon[kBeacons];
    int beacons;
    Mesh visualMesh[kVisualMeshes];  // the meshes of the vessel's visual (GetMesh)
    char visualToken;                // its address is the visual's handle
    char propellantToken[4], thrusterToken[4], groupToken[4];
    int propellants, thrusters, groups;
};

// Vessel records and the list the host walks (oapiGetVesselByIndex).
constexpr int kVessels = 4;
Vessel& vessel(int index);  // 0..kVessels-1, storage
void resetVessel(Vessel& v, const char* name, const char* className);
void setVesselList(Vessel* const* list, int count);
int listed();                // the list's length
Vessel* listed(int index);   // null out of range

// For the operations: the record behind a handle (null when it is none of ours), and
// behind a VESSEL*, read from its host-owned bytes (when they name none of ours, a spare
// record, and the call counts as stray).
Vessel* known(OBJHANDLE h);
Vessel& of(const VESSEL* v);

VECTOR3& camera();  // oapiCameraGlobalPos
char* debugLine();

// The open dialog and the registered command, as the host holds them.
struct Dialog {
    HINSTANCE instance;
    int resource;
    DLGPROC proc;
    HWND window;
};
Dialog& dialog();
struct Command {
    char label[64];
    char description[64];
    CustomCmdFn func;
    void* context;
    DWORD id;
    bool registered;
};
Command& command();

}  // namespace fake

// The call log.
namespace calls {
int mark();  // the number of calls so far; pass it as `since`
int count(Op op, int since = 0);
int total(int since);
const Call* nth(Op op, int k, int since = 0);  // k-th (from 0) call of `op` since `since`
const Call* last(Op op);
const Call& get(Op op, int k, int since = 0);  // as nth, or an all-zero call when missing
const Call& at(int index);
bool overflowed();
// VESSEL members called with a `this` that is not the VESSEL* of a vessel the host made.
int strays();
}  // namespace calls

// Logs one call (used by the operations and the defaults).
Call& logCall(Op op, const void* self);
