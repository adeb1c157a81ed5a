// Figures of the tether vessel that the checks work from, and the check groups of the
// module, split over check_veskar.cpp and check_veskar_lights.cpp.
#pragma once

#include "fake_host.h"
#include "vec.h"

namespace veskar {

constexpr double kPiAsWritten = 3.14159265358979;  // the module's pi; its halves by division

// The tether's build: segment centres on the axis [m, frame of segment 3's centre].
struct Segment {
    const char* mesh;
    double z;
    double halfLength;
};
constexpr Segment kSegments[4] = {
    {"qrm-catcher", -100093.027, 73.65},
    {"qrm-CableA", -40016.227, 20001.05},
    {"qrm-CableA", -80018.327, 20001.05},
    {"qrm-Veskar-massesA", 0, 20036.37},
};
// Point masses on the axis [kg, z m]: the catcher, the two end masses.
struct AxisMass {
    double mass, z;
};
constexpr AxisMass kAxisMasses[3] = {{2600, -100093.027}, {106904, -20000}, {106904, 20000}};
// Segments 1 to 3 carry four rods each, 3.5 m off the axis, over their full length at
// 0.125 kg/m: L kg per segment. The full 20000 kg tank counts at segment 3's centre.
constexpr double kRodOffset = 3.5;
constexpr double kPropellant = 20000;

struct MassFigures {
    double empty, cg, pmiXY, pmiZ;  // kg, z [m], sums kg m^2
};

// Mass, centre of gravity and moment sums of the build, worked out from the tables.
MassFigures massFigures();

// A segment's centre in the vessel frame (origin at the centre of gravity).
inline VECTOR3 centre(int segment, const MassFigures& m) { return vec(0, 0, kSegments[segment].z - m.cg); }

inline bool isColour(const VECTOR3* c, double r, double g, double b) { return c && c->x == r && c->y == g && c->z == b; }

// The visual (slots 9 and 10), the light key (slot 20) with and without a visual.
void checkVisualAndKeys(void* object, fake::Vessel& v);
// The time step (slot 6): beacon sizes by the camera's distance.
void checkPreStep(void* object, fake::Vessel& v, const MassFigures& m);

}  // namespace veskar
