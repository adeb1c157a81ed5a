// AbiProbe: the MSVC-ABI driver's self-test module. Built by MinGW GCC from the project's
// host declarations (a class derived from host/vessel.h's VESSEL2) and linked against the
// import library of orbiter-<target>.def, it imports the host's decorated names from
// Orbiter.exe as the add-on's modules do. It overrides slots of different signatures,
// calls the host operations with distinctive values, reports what the host answered and
// carries the support code (DllMain, InitLib, GetModuleVersion) and plug-in entry points.
// The driver's probe checks (driver/check_probe.cpp) know every value used here.

#include <cmath>
#include <cstring>

#include "host/host.h"

class AbiProbe;

namespace {

HINSTANCE ownInstance = nullptr;
DWORD commandId = 0;
char commandLabel[] = "Probe command";
char commandDescription[] = "AbiProbe self-test";

// What the host answered in the last time step, in the order the driver reads it.
double seen[24];

void probeCommand(void* context)
{
    std::strcpy(oapiDebugString(), context ? "probe command with a context" : "probe command");
}

}  // namespace

class AbiProbe final : public VESSEL2 {
public:
    AbiProbe(OBJHANDLE hVessel, int flightModel) : VESSEL2(hVessel, flightModel), handle(hVessel) {}

    void clbkSetClassCaps(FILEHANDLE cfg) override;                                               // slot 0
    void clbkPreStep(double simt, double simdt, double mjd) override;                             // slot 6
    bool clbkPlaybackEvent(double simt, double eventTime, const char* type, const char* event) override;  // slot 8
    int clbkConsumeBufferedKey(DWORD key, bool down, char* keyState) override;                    // slot 20
    bool clbkLoadVC(int id) override;                                                             // slot 25
    bool clbkVCMouseEvent(int id, int event, VECTOR3& p) override;                                // slot 26

    // The speed from the last time step's status record [m/s].
    MODULE_EXPORT double speed();

private:
    OBJHANDLE handle;
    VECTOR3 beaconPos{1.5, -2.5, 3.5};
    VECTOR3 beaconCol{0.25, 0.5, 0.75};
    BEACONLIGHTSPEC beacon{};
    double lastSpeed = 0;
};

void AbiProbe::clbkSetClassCaps(FILEHANDLE)
{
    SetSize(2.5);
    SetEmptyMass(1500.0);
    SetPMI({1.0, 2.0, 3.0});
    SetClipRadius(4.5);
    SetVisibilityLimit(0.01, 0.02);
    PROPELLANT_HANDLE tank = CreatePropellantResource(100.0, 50.0, 0.9);
    SetDefaultPropellantResource(tank);
    THRUSTER_HANDLE thruster = CreateThruster({0, 0, -1}, {0, 0, 1}, 2e5, tank, 3000.0, 2500.0, 9e4);
    CreateThrusterGroup(&thruster, 1, THGROUP_MAIN);
    CreateDock({1, 2, 3}, {0, 1, 0}, {1, 0, 0});
    const VECTOR3 meshOffset{4, 5, 6};
    SetMeshVisibilityMode(AddMesh("probe-mesh", &meshOffset), MESHVIS_ALWAYS);
    beacon.shape = 1;
    beacon.pos = &beaconPos;
    beacon.col = &beaconCol;
    beacon.size = 0.3;
    beacon.falloff = 0.4;
    beacon.period = 0.5;
    beacon.duration = 0.6;
    beacon.tofs = 0.7;
    beacon.active = true;
    AddBeacon(&beacon);
    SetCameraOffset({0.1, 0.2, 0.3});
    SetCameraDefaultDirection({0, 0, 1});
    SetCameraDefaultDirection({0, 1, 0}, 0.25);
    SetCameraRotationRange(1.0, 2.0, 3.0, 4.0);
    ShiftCG({0.5, 0, 0});
}

void AbiProbe::clbkPreStep(double simt, double simdt, double mjd)
{
    VESSELSTATUS2 status;
    std::memset(&status, 0, sizeof status);
    status.version = 2;
    GetStatusEx(&status);
    VECTOR3 cg{}, mapped{}, dockPos{}, dockDir{}, dockRot{}, camera{}, look{};
    GetSuperstructureCG(cg);
    Local2Global({1, 0, 0}, mapped);
    GetDockParams(GetDockHandle(0), dockPos, dockDir, dockRot);
    oapiCameraGlobalPos(&camera);
    GetCameraDefaultDirection(look);
    lastSpeed = length(status.rvel);
    const double values[] = {
        simt, simdt, mjd,                                     // 0-2: the callback's arguments
        status.rpos.x, status.rpos.y, status.rpos.z,          // 3-5
        status.rvel.x, status.rvel.y, status.rvel.z,          // 6-8
        cg.x, cg.y, cg.z,                                     // 9-11
        mapped.x, mapped.y, mapped.z,                         // 12-14: Local2Global((1, 0, 0))
        dockPos.y, dockDir.y, dockRot.x,                      // 15-17: dock 0
        static_cast<double>(DockingStatus(0)),                // 18
        Playback() ? 1.0 : 0.0,                               // 19
        GetFuelMass(),                                        // 20
        camera.x + camera.y + camera.z,                       // 21
        oapiGetVesselInterface(handle) == this ? 1.0 : 0.0,   // 22: the host's VESSEL* is ours
        static_cast<double>(oapiGetVesselCount()) + (oapiGetVesselByIndex(0) == handle ? 0.5 : 0.0),  // 23
    };
    static_assert(sizeof values == sizeof seen);
    std::memcpy(seen, values, sizeof seen);
    (void)look;
}

bool AbiProbe::clbkPlaybackEvent(double simt, double eventTime, const char* type, const char* event)
{
    return simt == 10.5 && eventTime == 20.5 && std::strcmp(type, "TYPE") == 0 && std::strcmp(event, "EVENT") == 0;
}

int AbiProbe::clbkConsumeBufferedKey(DWORD key, bool down, char*)
{
    return down ? static_cast<int>(key) + 1 : -1;
}

bool AbiProbe::clbkLoadVC(int id) { return id == 3; }

bool AbiProbe::clbkVCMouseEvent(int id, int event, VECTOR3& p)
{
    p.z = id * 10 + event;
    return true;
}

double AbiProbe::speed() { return lastSpeed; }

DLLCLBK VESSEL* ovcInit(OBJHANDLE vessel, int flightModel) { return new AbiProbe(vessel, flightModel); }

DLLCLBK void ovcExit(VESSEL* vessel) { delete static_cast<AbiProbe*>(vessel); }

DLLCLBK const double* probeSeen() { return seen; }

DLLCLBK void InitModule(HINSTANCE instance)
{
    ownInstance = instance;
    commandId = oapiRegisterCustomCmd(commandLabel, commandDescription, probeCommand, &ownInstance);
}

DLLCLBK void ExitModule(HINSTANCE) { oapiUnregisterCustomCmd(static_cast<int>(commandId)); }

DLLCLBK int GetModuleVersion()
{
    static char buildDate[] = __DATE__;
    return Date2Int(buildDate);
}

// The support code: InitLib on attach (which calls InitModule), ExitModule on detach.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        InitLib(instance);
    else if (reason == DLL_PROCESS_DETACH)
        ExitModule(instance);
    return TRUE;
}
