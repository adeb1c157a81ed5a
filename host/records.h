// Plain records exchanged between the host and its modules, with the host's field order,
// offsets and sizes on both Windows targets (32-bit and 64-bit); the headless host's
// 64-bit Linux build has the 64-bit layout. The host reads and writes them in place.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/handles.h"
#include "host/platform.h"
#include "host/vector.h"

namespace host_layout {
// The two layouts the real host has: 32-bit (i686) and 64-bit (x86-64).
constexpr bool k64 = sizeof(void*) == 8;
static_assert(sizeof(void*) == 4 || sizeof(void*) == 8, "a 32-bit or 64-bit target");
// `at32` on the 32-bit target, `at64` on the 64-bit one.
constexpr std::size_t pick(std::size_t at32, std::size_t at64) { return k64 ? at64 : at32; }
}  // namespace host_layout

// A beacon light. The host keeps the address given to VESSEL::AddBeacon for the vessel's
// life and reads every field afresh whenever it draws; a module changes a light by writing
// the record, with no further call.
struct BEACONLIGHTSPEC {
    DWORD shape;       // 0 compact, 1 diffuse, 2 star
    VECTOR3* pos;      // position in vessel frame [m]; the host reads through the pointer
    VECTOR3* col;      // colour (r, g, b), each 0..1
    double size;       // radius [m]
    double falloff;    // 0: the host does not scale the size with distance
    double period;     // blink period [s]; 0 shines steadily
    double duration;   // lit time within each period [s]
    double tofs;       // time offset of the blink [s]
    bool active;       // drawn at all
};
static_assert(sizeof(DWORD) == 4, "DWORD is 32 bits");
static_assert(sizeof(BEACONLIGHTSPEC) == host_layout::pick(64, 72) && alignof(BEACONLIGHTSPEC) == 8,
              "BEACONLIGHTSPEC is 64 bytes (32-bit) or 72 (64-bit)");
static_assert(offsetof(BEACONLIGHTSPEC, shape) == 0 && offsetof(BEACONLIGHTSPEC, pos) == host_layout::pick(4, 8) &&
                  offsetof(BEACONLIGHTSPEC, col) == host_layout::pick(8, 16) &&
                  offsetof(BEACONLIGHTSPEC, size) == host_layout::pick(16, 24) &&
                  offsetof(BEACONLIGHTSPEC, falloff) == host_layout::pick(24, 32) &&
                  offsetof(BEACONLIGHTSPEC, period) == host_layout::pick(32, 40) &&
                  offsetof(BEACONLIGHTSPEC, duration) == host_layout::pick(40, 48) &&
                  offsetof(BEACONLIGHTSPEC, tofs) == host_layout::pick(48, 56) &&
                  offsetof(BEACONLIGHTSPEC, active) == host_layout::pick(56, 64) && sizeof(bool) == 1,
              "BEACONLIGHTSPEC fields at the host's offsets");

// Colour with alpha, 32-bit floats 0..1.
struct COLOUR4 {
    float r;
    float g;
    float b;
    float a;
};

// A mesh material as the host stores it: four colours then the specular power, seventeen
// 32-bit floats. Modules copy it as one block.
struct MATERIAL {
    COLOUR4 diffuse;
    COLOUR4 ambient;
    COLOUR4 specular;
    COLOUR4 emissive;
    float power;
};
static_assert(sizeof(MATERIAL) == 68 && alignof(MATERIAL) == 4, "MATERIAL is seventeen floats");
static_assert(offsetof(MATERIAL, diffuse) == 0 && offsetof(MATERIAL, ambient) == 16 &&
                  offsetof(MATERIAL, specular) == 32 && offsetof(MATERIAL, emissive) == 48 &&
                  offsetof(MATERIAL, power) == 64,
              "MATERIAL fields at the host's offsets");

// Entries of the lists a status record can carry; the host allocates them when `flag`
// asks for them. Their fields are the host's and are not used here.
struct FUELSPEC;
struct THRUSTSPEC;
struct DOCKINFOSPEC;

// Vessel status, version 2, filled by VESSEL::GetStatusEx. The caller zeroes the whole
// record and sets `version` to 2 (and `flag` to 0: no lists); the host then writes every
// field from `rbody` to `xpdr`, so the record must have its full size.
struct VESSELSTATUS2 {
    DWORD version;      // must be 2, or the host writes nothing
    DWORD flag;         // list requests: 0x2 propellant, 0x8 thrusters, 0x10 docks
    OBJHANDLE rbody;    // reference body
    OBJHANDLE base;     // surface base when landed
    int port;           // launch pad index when landed
    int status;         // 0 flying, 1 landed
    VECTOR3 rpos;       // position relative to the reference body, global frame [m]
    VECTOR3 rvel;       // velocity relative to the reference body, global frame [m/s]
    VECTOR3 vrot;       // angular velocity, vessel frame [rad/s]
    VECTOR3 arot;       // attitude angles (a, b, c) [rad], R = Rx(a) Ry(b) Rz(c)
    double surf_lng;    // when landed: longitude, latitude [rad], heading [rad]
    double surf_lat;
    double surf_hdg;
    DWORD nfuel;        // propellant list (flag 0x2)
    FUELSPEC* fuel;
    DWORD nthruster;    // thruster list (flag 0x8)
    THRUSTSPEC* thruster;
    DWORD ndockinfo;    // docking list (flag 0x10)
    DOCKINFOSPEC* dockinfo;
    DWORD xpdr;         // transponder channel
};
static_assert(sizeof(VESSELSTATUS2) == host_layout::pick(176, 208) && alignof(VESSELSTATUS2) == 8,
              "VESSELSTATUS2 is 176 bytes (32-bit) or 208 (64-bit)");
static_assert(offsetof(VESSELSTATUS2, version) == 0 && offsetof(VESSELSTATUS2, flag) == 4 &&
                  offsetof(VESSELSTATUS2, rbody) == 8 && offsetof(VESSELSTATUS2, base) == host_layout::pick(12, 16) &&
                  offsetof(VESSELSTATUS2, port) == host_layout::pick(16, 24) &&
                  offsetof(VESSELSTATUS2, status) == host_layout::pick(20, 28),
              "VESSELSTATUS2 head at the host's offsets");
static_assert(offsetof(VESSELSTATUS2, rpos) == host_layout::pick(24, 32) &&
                  offsetof(VESSELSTATUS2, rvel) == host_layout::pick(48, 56) &&
                  offsetof(VESSELSTATUS2, vrot) == host_layout::pick(72, 80) &&
                  offsetof(VESSELSTATUS2, arot) == host_layout::pick(96, 104),
              "VESSELSTATUS2 state vectors at the host's offsets");
static_assert(offsetof(VESSELSTATUS2, surf_lng) == host_layout::pick(120, 128) &&
                  offsetof(VESSELSTATUS2, surf_lat) == host_layout::pick(128, 136) &&
                  offsetof(VESSELSTATUS2, surf_hdg) == host_layout::pick(136, 144) &&
                  offsetof(VESSELSTATUS2, nfuel) == host_layout::pick(144, 152) &&
                  offsetof(VESSELSTATUS2, fuel) == host_layout::pick(148, 160) &&
                  offsetof(VESSELSTATUS2, nthruster) == host_layout::pick(152, 168) &&
                  offsetof(VESSELSTATUS2, thruster) == host_layout::pick(156, 176) &&
                  offsetof(VESSELSTATUS2, ndockinfo) == host_layout::pick(160, 184) &&
                  offsetof(VESSELSTATUS2, dockinfo) == host_layout::pick(164, 192) &&
                  offsetof(VESSELSTATUS2, xpdr) == host_layout::pick(168, 200),
              "VESSELSTATUS2 tail at the host's offsets");

// Thruster group types: an int-sized enumeration whose every int value is a valid type
// (user-defined groups have numbers of their own). The main group is 0.
enum THGROUP_TYPE : int {
    THGROUP_MAIN = 0,
    THGROUP_RETRO,
    THGROUP_HOVER,
    THGROUP_USER = 0x40,
};
static_assert(sizeof(THGROUP_TYPE) == sizeof(int), "THGROUP_TYPE is int-sized");

// Mesh visibility modes for VESSEL::SetMeshVisibilityMode (bit flags).
constexpr WORD MESHVIS_NEVER = 0x00;
constexpr WORD MESHVIS_EXTERNAL = 0x01;
constexpr WORD MESHVIS_COCKPIT = 0x02;
constexpr WORD MESHVIS_ALWAYS = MESHVIS_EXTERNAL | MESHVIS_COCKPIT;  // 3
constexpr WORD MESHVIS_VC = 0x04;

// What the host hands a module for drawing its head-up display; only its address travels.
struct HUDPAINTSPEC;
