// The vessel interface: VESSEL, the host's operations on one vessel, and VESSEL2, the
// callbacks through which the host drives a vessel module.
//
// Frames: "vessel frame" is the vessel's own left-handed frame (+x right, +y up,
// +z forward) with its origin at the vessel's centre of gravity. "Global frame" is the
// host's inertial frame, positions relative to the reference body. Units are SI.
//
// Binary layout, as the host has it (held by the static_asserts below):
// - VESSEL has no virtual functions and no destructor; it is 2 pointers of host-owned
//   bytes (8 on 32-bit, 16 on 64-bit) that only the host writes, in its VESSEL2
//   constructor, and only the host reads.
// - VESSEL2 is a vtable pointer followed by its VESSEL base (at 4 / 8): the VESSEL* the
//   host hands around points that far into the object. It has no destructor either and
//   its 28 callbacks sit in the vtable in declaration order, slot 0 to 27. A derived class
//   may declare a virtual destructor: its entries come after slot 27, where the host never
//   calls.
// - The members are the host's, called directly (not virtually) with `this` the VESSEL*.
//   Their const-ness, parameter and return types are the host's to the letter, because
//   on Windows they travel in the decorated names a module imports (host/abi/).
#pragma once

#include "host/handles.h"
#include "host/platform.h"
#include "host/records.h"
#include "host/vector.h"

class HostVesselAccess;  // the host's reader and writer of a VESSEL's own bytes

class OAPIFUNC VESSEL {
public:
    VESSEL(const VESSEL&) = delete;
    VESSEL& operator=(const VESSEL&) = delete;

    // Identity. Both strings are owned by the host and live as long as the vessel.
    char* GetName() const;
    char* GetClassNameA() const;  // may be null for a vessel without a class

    // Propellant. `mass` -1 creates the resource full. Efficiency 0..1.
    PROPELLANT_HANDLE CreatePropellantResource(double maxMass, double mass = -1.0, double efficiency = 1.0) const;
    void SetDefaultPropellantResource(PROPELLANT_HANDLE ph) const;
    double GetFuelMass() const;  // mass in the default resource [kg]; 0 without one

    // Mass properties. SetPMI takes mass-normalised principal moments [m^2]; the host
    // multiplies them by the current mass. ShiftCG moves the vessel frame's origin by
    // `shift` [m, vessel frame]: meshes, docks, thrusters and camera move by -shift.
    void SetEmptyMass(double mass) const;
    void SetPMI(const VECTOR3& pmi) const;
    void ShiftCG(const VECTOR3& shift);

    // Size and visibility. Size is the mean radius [m]; the clip radius bounds the near
    // plane [m]; the visibility limit is the apparent size (fraction of the viewport)
    // below which the vessel is not drawn, the spot limit that of its dot (-1: same).
    void SetSize(double size) const;
    void SetClipRadius(double radius) const;
    void SetVisibilityLimit(double visLimit, double spotLimit = -1.0) const;

    // Meshes. AddMesh numbers a vessel's meshes 0, 1, 2, ... in the order added and
    // places the named mesh (no extension; resolved under Meshes/) at `offset` [m].
    UINT AddMesh(const char* meshName, const VECTOR3* offset = nullptr) const;
    void SetMeshVisibilityMode(UINT meshIndex, WORD mode) const;
    // The visual's own copy of mesh `index`; null when out of range. Some hosts (those
    // drawing through a separate graphics client) answer null for every mesh.
    MESHHANDLE GetMesh(VISHANDLE visual, UINT index) const;

    // Docking ports, numbered 0, 1, ... in creation order. Position [m], approach
    // direction and rotation reference (unit vectors), all in the vessel frame.
    DOCKHANDLE CreateDock(const VECTOR3& pos, const VECTOR3& dir, const VECTOR3& rot) const;
    DOCKHANDLE GetDockHandle(UINT port) const;  // null when there is no such port
    void GetDockParams(DOCKHANDLE dock, VECTOR3& pos, VECTOR3& dir, VECTOR3& rot) const;
    // Non-zero when something is docked at `port`.
    UINT DockingStatus(UINT port) const;
    // Releases `port` (with `exclude` null: whatever is there). False when nothing was docked.
    bool Undock(UINT port, const OBJHANDLE exclude = nullptr) const;
    // The centre of gravity of the whole docked superstructure, in this vessel's frame [m].
    // False, and (0, 0, 0), when the vessel is not docked to anything.
    bool GetSuperstructureCG(VECTOR3& cg) const;

    // State. GetStatusEx fills a whole VESSELSTATUS2 whose version word the caller set to 2.
    void GetStatusEx(void* status) const;
    // Maps a point from the vessel frame to the global frame; `global` may alias `local`.
    void Local2Global(const VECTOR3& local, VECTOR3& global) const;

    // Beacon lights. The host keeps `spec` (and what it points at) for the vessel's life.
    void AddBeacon(BEACONLIGHTSPEC* spec);

    // Cockpit camera. Offset [m, vessel frame]; direction a unit vector in the vessel
    // frame, tilt about it [rad]; rotation range from the default direction [rad].
    void SetCameraOffset(const VECTOR3& offset) const;
    void SetCameraDefaultDirection(const VECTOR3& direction) const;
    void SetCameraDefaultDirection(const VECTOR3& direction, double tilt) const;
    void GetCameraDefaultDirection(VECTOR3& direction) const;
    void SetCameraRotationRange(double left, double right, double up, double down) const;

    // True while the host replays a recorded flight.
    bool Playback() const;

    // Thrusters. Position [m] and thrust direction (unit) in the vessel frame; thrust [N];
    // specific impulses [m/s] in vacuum and at the reference pressure `pRef` [Pa].
    THRUSTER_HANDLE CreateThruster(const VECTOR3& pos, const VECTOR3& dir, double maxThrust,
                                   PROPELLANT_HANDLE propellant = nullptr, double isp = 0.0,
                                   double ispRef = 0.0, double pRef = 101.4e3) const;
    THGROUP_HANDLE CreateThrusterGroup(THRUSTER_HANDLE* thrusters, int count, THGROUP_TYPE type) const;

protected:
    VESSEL() = default;  // built only as the base of VESSEL2, by the host's constructor

private:
    friend class HostVesselAccess;
    // The host's own bytes: its vessel, the flight model (16 bits) and the interface
    // version (16 bits). One block, so that no derived data can take their place.
    alignas(void*) unsigned char hostBytes_[2 * sizeof(void*)];
};
static_assert(sizeof(VESSEL) == 2 * sizeof(void*) && alignof(VESSEL) == alignof(void*),
              "VESSEL is the host's 8 (32-bit) or 16 (64-bit) bytes");

// Callbacks with the host's default behaviour. A module overrides those it needs; every
// other slot reaches the host's default, which lives in the host (it is exported there,
// and a module's vtable points at it).
class OAPIFUNC VESSEL2 : public VESSEL {
public:
    // Exported by the host: binds the object to the host's vessel `hVessel` and sets the
    // interface version to 1, which tells the host to call these callbacks. `flightModel`
    // is 0 (simple) or 1 (realistic).
    VESSEL2(OBJHANDLE hVessel, int flightModel = 1);

    // Slot 0. Once, after creation: declare the vessel's capabilities. `cfg` is the
    // class's configuration file. Default: nothing.
    virtual void clbkSetClassCaps(FILEHANDLE cfg);
    // Slot 1. The scenario being written: the vessel's lines. Default: the host's own
    // lines for the vessel (its state, propellant and docking).
    virtual void clbkSaveState(FILEHANDLE scn);
    // Slot 2. The scenario being read: the vessel's lines into `status` (a VESSELSTATUS2).
    // Default: the host's own lines.
    virtual void clbkLoadStateEx(FILEHANDLE scn, void* status);
    // Slot 3. Applies a status record to the vessel. Default: the host applies it.
    virtual void clbkSetStateEx(const void* status);
    // Slot 4. Once, after all vessels of the scenario exist. Default: nothing.
    virtual void clbkPostCreation();
    // Slot 5. Focus moved to (`gotFocus` true) or away from this vessel. Default: nothing.
    virtual void clbkFocusChanged(bool gotFocus, OBJHANDLE newFocus, OBJHANDLE oldFocus);
    // Slot 6. Before each time step: simulation time [s], step length [s], modified
    // Julian date. Default: nothing.
    virtual void clbkPreStep(double simt, double simdt, double mjd);
    // Slot 7. After each time step. Default: nothing.
    virtual void clbkPostStep(double simt, double simdt, double mjd);
    // Slot 8. A recorded event during playback; true when the vessel handled it.
    virtual bool clbkPlaybackEvent(double simt, double eventTime, const char* eventType, const char* event);
    // Slots 9, 10. The vessel's visual was created / is about to be destroyed. `refcount`
    // counts the visuals of this vessel that exist. Default: nothing.
    virtual void clbkVisualCreated(VISHANDLE visual, int refcount);
    virtual void clbkVisualDestroyed(VISHANDLE visual, int refcount);
    // Slot 11. Draws the head-up display. Default: the host's own display.
    virtual void clbkDrawHUD(int mode, const HUDPAINTSPEC* hps, HDC hdc);
    // Slots 12 to 16. Control, display and navigation modes changed. Default: nothing.
    virtual void clbkRCSMode(int mode);
    virtual void clbkADCtrlMode(DWORD mode);
    virtual void clbkHUDMode(int mode);
    virtual void clbkMFDMode(int mfd, int mode);
    virtual void clbkNavMode(int mode, bool active);
    // Slot 17. A port docked (`mate` non-null) or undocked (`mate` null). Default: nothing.
    virtual void clbkDockEvent(int port, OBJHANDLE mate);
    // Slot 18. Animation time [s]. Default: nothing.
    virtual void clbkAnimate(double simt);
    // Slot 19. The keyboard state each frame; non-zero stops the host's own handling.
    virtual int clbkConsumeDirectKey(char* keyState);
    // Slot 20. A buffered key went down or up. Non-zero stops the host's own handling.
    virtual int clbkConsumeBufferedKey(DWORD key, bool down, char* keyState);
    // Slot 21. The generic cockpit view was selected; true if the vessel supports it.
    // Default: the camera looks forward, true.
    virtual bool clbkLoadGenericCockpit();
    // Slots 22 to 24. The 2D instrument panels. Default: none (false).
    virtual bool clbkLoadPanel(int id);
    virtual bool clbkPanelMouseEvent(int id, int event, int mx, int my);
    virtual bool clbkPanelRedrawEvent(int id, int event, SURFHANDLE surf);
    // Slot 25. Virtual cockpit station `id` was selected; true if it exists. Default: false.
    virtual bool clbkLoadVC(int id);
    // Slots 26, 27. Virtual cockpit areas. Default: false.
    virtual bool clbkVCMouseEvent(int id, int event, VECTOR3& p);
    virtual bool clbkVCRedrawEvent(int id, int event, SURFHANDLE surf);
};
static_assert(sizeof(VESSEL2) == 3 * sizeof(void*) && alignof(VESSEL2) == alignof(void*),
              "VESSEL2 is a vtable pointer and the VESSEL bytes");

// The number of VESSEL2 callback slots the host calls (0 to 27).
constexpr int kVessel2Slots = 28;
