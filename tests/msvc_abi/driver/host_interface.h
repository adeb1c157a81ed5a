// The host's binary interface as the MSVC ABI lays it out: records, VESSEL, VESSEL2 and the
// free functions, each exported by this program under the decorated name the compiler
// derives from the declaration. The declarations therefore carry the host's exact types,
// const-ness and calling conventions; the export check of the build compares the names
// with the expected lists (expected-names-*.txt).
//
// Frames: vessel frame left-handed (+x right, +y up, +z forward), origin at the centre of
// gravity; global frame inertial, positions relative to the reference body. SI units.
#pragma once

#include "win.h"

// The driver exports every operation; a module built against this interface (client/)
// imports them, defining OAPI as __declspec(dllimport).
#ifndef OAPI
#define OAPI __declspec(dllexport)
#endif

namespace layout {
constexpr bool k64 = sizeof(void*) == 8;
// `at32` on the 32-bit target, `at64` on the 64-bit one.
constexpr SIZE_T pick(SIZE_T at32, SIZE_T at64) { return k64 ? at64 : at32; }
}  // namespace layout
#define OFFSET(type, field) __builtin_offsetof(type, field)

// The host's handles: plain void pointers (the decorated names spell PAX / PEAX).
using OBJHANDLE = void*;
using VISHANDLE = void*;
using MESHHANDLE = void*;
using DOCKHANDLE = void*;
using PROPELLANT_HANDLE = void*;
using THRUSTER_HANDLE = void*;
using THGROUP_HANDLE = void*;
using FILEHANDLE = void*;
using SURFHANDLE = void*;

#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wgnu-anonymous-struct"
#pragma clang diagnostic ignored "-Wnested-anon-types"
// A union in the host's headers (the names spell it T...): (x, y, z) or data[3].
union VECTOR3 {
    struct {
        double x, y, z;
    };
    double data[3];
};
#pragma clang diagnostic pop
static_assert(sizeof(VECTOR3) == 24 && alignof(VECTOR3) == 8);
static_assert(OFFSET(VECTOR3, x) == 0 && OFFSET(VECTOR3, y) == 8 && OFFSET(VECTOR3, z) == 16);

// Four colours (r, g, b, a) and the specular power: seventeen floats.
struct MATERIAL {
    float diffuse[4];
    float ambient[4];
    float specular[4];
    float emissive[4];
    float power;
};
static_assert(sizeof(MATERIAL) == 68 && alignof(MATERIAL) == 4);
static_assert(OFFSET(MATERIAL, ambient) == 16 && OFFSET(MATERIAL, specular) == 32 &&
              OFFSET(MATERIAL, emissive) == 48 && OFFSET(MATERIAL, power) == 64);

struct BEACONLIGHTSPEC {
    DWORD shape;
    VECTOR3* pos;  // vessel frame [m]
    VECTOR3* col;  // r, g, b
    double size;   // radius [m]
    double falloff;
    double period;    // [s], 0 steady
    double duration;  // [s]
    double tofs;      // [s]
    bool active;
};
static_assert(sizeof(BEACONLIGHTSPEC) == layout::pick(64, 72) && alignof(BEACONLIGHTSPEC) == 8);
static_assert(OFFSET(BEACONLIGHTSPEC, pos) == layout::pick(4, 8) && OFFSET(BEACONLIGHTSPEC, col) == layout::pick(8, 16) &&
              OFFSET(BEACONLIGHTSPEC, size) == layout::pick(16, 24) &&
              OFFSET(BEACONLIGHTSPEC, falloff) == layout::pick(24, 32) &&
              OFFSET(BEACONLIGHTSPEC, period) == layout::pick(32, 40) &&
              OFFSET(BEACONLIGHTSPEC, duration) == layout::pick(40, 48) &&
              OFFSET(BEACONLIGHTSPEC, tofs) == layout::pick(48, 56) &&
              OFFSET(BEACONLIGHTSPEC, active) == layout::pick(56, 64) && sizeof(bool) == 1);

struct VESSELSTATUS2 {
    DWORD version;
    DWORD flag;
    OBJHANDLE rbody;
    OBJHANDLE base;
    int port;
    int status;
    VECTOR3 rpos;  // global frame, relative to rbody [m]
    VECTOR3 rvel;  // [m/s]
    VECTOR3 vrot;  // vessel frame [rad/s]
    VECTOR3 arot;  // [rad]
    double surf_lng, surf_lat, surf_hdg;
    DWORD nfuel;
    void* fuel;
    DWORD nthruster;
    void* thruster;
    DWORD ndockinfo;
    void* dockinfo;
    DWORD xpdr;
};
static_assert(sizeof(VESSELSTATUS2) == layout::pick(176, 208) && alignof(VESSELSTATUS2) == 8);
static_assert(OFFSET(VESSELSTATUS2, flag) == 4 && OFFSET(VESSELSTATUS2, rbody) == 8 &&
              OFFSET(VESSELSTATUS2, base) == layout::pick(12, 16) && OFFSET(VESSELSTATUS2, port) == layout::pick(16, 24) &&
              OFFSET(VESSELSTATUS2, status) == layout::pick(20, 28));
static_assert(OFFSET(VESSELSTATUS2, rpos) == layout::pick(24, 32) && OFFSET(VESSELSTATUS2, rvel) == layout::pick(48, 56) &&
              OFFSET(VESSELSTATUS2, vrot) == layout::pick(72, 80) && OFFSET(VESSELSTATUS2, arot) == layout::pick(96, 104));
static_assert(OFFSET(VESSELSTATUS2, surf_lng) == layout::pick(120, 128) &&
              OFFSET(VESSELSTATUS2, surf_hdg) == layout::pick(136, 144) &&
              OFFSET(VESSELSTATUS2, nfuel) == layout::pick(144, 152) && OFFSET(VESSELSTATUS2, fuel) == layout::pick(148, 160) &&
              OFFSET(VESSELSTATUS2, nthruster) == layout::pick(152, 168) &&
              OFFSET(VESSELSTATUS2, thruster) == layout::pick(156, 176) &&
              OFFSET(VESSELSTATUS2, ndockinfo) == layout::pick(160, 184) &&
              OFFSET(VESSELSTATUS2, dockinfo) == layout::pick(164, 192) &&
              OFFSET(VESSELSTATUS2, xpdr) == layout::pick(168, 200));

enum THGROUP_TYPE { THGROUP_MAIN = 0 };
static_assert(sizeof(THGROUP_TYPE) == sizeof(int));

struct HUDPAINTSPEC;

struct HostAccess;  // the fake host's reader and writer of the host-owned bytes

class VESSEL {
public:
    OAPI PROPELLANT_HANDLE CreatePropellantResource(double maxMass, double mass = -1.0, double efficiency = 1.0) const;
    OAPI void SetDefaultPropellantResource(PROPELLANT_HANDLE ph) const;
    OAPI DOCKHANDLE CreateDock(const VECTOR3& pos, const VECTOR3& dir, const VECTOR3& rot) const;
    OAPI DOCKHANDLE GetDockHandle(UINT port) const;
    OAPI void GetDockParams(DOCKHANDLE dock, VECTOR3& pos, VECTOR3& dir, VECTOR3& rot) const;
    OAPI UINT DockingStatus(UINT port) const;
    OAPI bool Undock(UINT port, const OBJHANDLE exclude = nullptr) const;
    OAPI UINT AddMesh(const char* meshName, const VECTOR3* offset = nullptr) const;
    OAPI void SetMeshVisibilityMode(UINT meshIndex, WORD mode) const;
    OAPI MESHHANDLE GetMesh(VISHANDLE visual, UINT meshIndex) const;
    OAPI void SetSize(double size) const;
    OAPI void SetClipRadius(double radius) const;
    OAPI void SetVisibilityLimit(double visLimit, double spotLimit = -1.0) const;
    OAPI void SetEmptyMass(double mass) const;
    OAPI double GetFuelMass() const;
    OAPI void SetPMI(const VECTOR3& pmi) const;
    OAPI void ShiftCG(const VECTOR3& shift);
    OAPI bool GetSuperstructureCG(VECTOR3& cg) const;
    OAPI void GetStatusEx(void* status) const;
    OAPI void Local2Global(const VECTOR3& local, VECTOR3& global) const;
    OAPI void AddBeacon(BEACONLIGHTSPEC* spec);
    OAPI void SetCameraOffset(const VECTOR3& offset) const;
    OAPI void SetCameraDefaultDirection(const VECTOR3& direction) const;
    OAPI void SetCameraDefaultDirection(const VECTOR3& direction, double tilt) const;
    OAPI void GetCameraDefaultDirection(VECTOR3& direction) const;
    OAPI void SetCameraRotationRange(double left, double right, double up, double down) const;
    OAPI bool Playback() const;
    OAPI char* GetName() const;
    OAPI char* GetClassNameA() const;
    OAPI THRUSTER_HANDLE CreateThruster(const VECTOR3& pos, const VECTOR3& dir, double maxThrust,
                                        PROPELLANT_HANDLE propellant = nullptr, double isp = 0.0, double ispRef = 0.0,
                                        double pRef = 101.4e3) const;
    OAPI THGROUP_HANDLE CreateThrusterGroup(THRUSTER_HANDLE* thrusters, int count, THGROUP_TYPE type) const;

protected:
    VESSEL() = default;

private:
    friend struct HostAccess;
    // Host-owned: the host's vessel (here a fake::Vessel*), flight model, interface version.
    OBJHANDLE hostVessel;
    short flightModel;
    short version;
};

class VESSEL2 : public VESSEL {
public:
    OAPI VESSEL2(OBJHANDLE hVessel, int flightModel = 1);

    // Slots 0 to 27, in declaration order. No destructor: none exists in the host.
    OAPI virtual void clbkSetClassCaps(FILEHANDLE cfg);
    OAPI virtual void clbkSaveState(FILEHANDLE scn);
    OAPI virtual void clbkLoadStateEx(FILEHANDLE scn, void* status);
    OAPI virtual void clbkSetStateEx(const void* status);
    OAPI virtual void clbkPostCreation();
    OAPI virtual void clbkFocusChanged(bool gotFocus, OBJHANDLE newFocus, OBJHANDLE oldFocus);
    OAPI virtual void clbkPreStep(double simt, double simdt, double mjd);
    OAPI virtual void clbkPostStep(double simt, double simdt, double mjd);
    OAPI virtual bool clbkPlaybackEvent(double simt, double eventTime, const char* eventType, const char* event);
    OAPI virtual void clbkVisualCreated(VISHANDLE visual, int refcount);
    OAPI virtual void clbkVisualDestroyed(VISHANDLE visual, int refcount);
    OAPI virtual void clbkDrawHUD(int mode, const HUDPAINTSPEC* hps, HDC hdc);
    OAPI virtual void clbkRCSMode(int mode);
    OAPI virtual void clbkADCtrlMode(DWORD mode);
    OAPI virtual void clbkHUDMode(int mode);
    OAPI virtual void clbkMFDMode(int mfd, int mode);
    OAPI virtual void clbkNavMode(int mode, bool active);
    OAPI virtual void clbkDockEvent(int dock, OBJHANDLE mate);
    OAPI virtual void clbkAnimate(double simt);
    OAPI virtual int clbkConsumeDirectKey(char* keyState);
    OAPI virtual int clbkConsumeBufferedKey(DWORD key, bool down, char* keyState);
    OAPI virtual bool clbkLoadGenericCockpit();
    OAPI virtual bool clbkLoadPanel(int id);
    OAPI virtual bool clbkPanelMouseEvent(int id, int event, int mx, int my);
    OAPI virtual bool clbkPanelRedrawEvent(int id, int event, SURFHANDLE surf);
    OAPI virtual bool clbkLoadVC(int id);
    OAPI virtual bool clbkVCMouseEvent(int id, int event, VECTOR3& p);
    OAPI virtual bool clbkVCRedrawEvent(int id, int event, SURFHANDLE surf);
};
static_assert(sizeof(VESSEL) == layout::pick(8, 16) && alignof(VESSEL) == layout::pick(4, 8));
static_assert(sizeof(VESSEL2) == layout::pick(12, 24) && alignof(VESSEL2) == layout::pick(4, 8));

// Where the host keeps its bytes inside VESSEL, and the VESSEL base inside VESSEL2.
struct HostAccess {
    static OBJHANDLE handle(const VESSEL* v) { return v->hostVessel; }
    static short flightModel(const VESSEL* v) { return v->flightModel; }
    static short version(const VESSEL* v) { return v->version; }
    static void set(VESSEL* v, OBJHANDLE h, int model, short version)
    {
        v->hostVessel = h;
        v->flightModel = static_cast<short>(model);
        v->version = version;
    }
    static_assert(OFFSET(VESSEL, hostVessel) == 0 && OFFSET(VESSEL, flightModel) == layout::pick(4, 8) &&
                  OFFSET(VESSEL, version) == layout::pick(6, 10));
};
// The VESSEL base of a VESSEL2 sits one pointer into the object, behind the vtable pointer.
constexpr SIZE_T kVesselBaseOffset = sizeof(void*);

OAPI VESSEL* oapiGetVesselInterface(OBJHANDLE vessel);
OAPI DWORD oapiGetVesselCount();
OAPI OBJHANDLE oapiGetVesselByIndex(int index);
OAPI void oapiCameraGlobalPos(VECTOR3* pos);
OAPI MATERIAL* oapiMeshMaterial(MESHHANDLE mesh, DWORD index);
OAPI void oapiVCSetNeighbours(int left, int right, int top, int bottom);
OAPI DWORD oapiRegisterCustomCmd(char* label, char* description, void (*func)(void* context), void* context);
OAPI bool oapiUnregisterCustomCmd(int cmdId);
OAPI HWND oapiOpenDialogEx(HINSTANCE instance, int resourceId, DLGPROC proc, DWORD flags = 0, void* context = nullptr);
OAPI HWND oapiFindDialog(HINSTANCE instance, int resourceId);
OAPI void oapiCloseDialog(HWND dialog);
OAPI INT_PTR oapiDefDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
OAPI char* oapiDebugString();
OAPI void InitLib(HINSTANCE module);
OAPI int Date2Int(char* date);

// Module entry points, looked up by plain name (cdecl on 32-bit).
using OvcInitFn = VESSEL* (__cdecl*)(OBJHANDLE vessel, int flightModel);
using OvcExitFn = void(__cdecl*)(VESSEL* vessel);
using ModuleFn = void(__cdecl*)(HINSTANCE module);
using PreStepFn = void(__cdecl*)(double simt, double simdt, double mjd);
using VersionFn = int(__cdecl*)();
using CustomCmdFn = void(__cdecl*)(void* context);
