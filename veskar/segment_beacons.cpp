// Beacon lights of a tether segment.

#include "veskar/segment_beacons.h"

#include <array>
#include <cmath>
#include <span>

namespace {

// One appearance class of beacon, chosen by a row's kind. The duration goes straight into the
// host's spec, and the exponent sets how fast the light grows beyond kScaleDistance.
struct BeaconKind {
    VECTOR3 colour;
    double baseSize;      // [m]
    double sizeExponent;
    double duration;      // [s]
};

// Indexed by BeaconRow::kind. setUp indexes it without a check, so every row's kind must stay
// within 0..4.
constexpr std::array<BeaconKind, 5> kKinds{{
    {{1, 1, 1}, 0.7, 0.6, 0.0},   // 0 white
    {{1, 1, 1}, 0.7, 0.3, 0.0},   // 1 white
    {{1, 0, 0}, 0.7, 0.3, 0.0},   // 2 red
    {{0, 1, 0}, 0.7, 0.3, 0.0},   // 3 green
    {{1, 1, 1}, 0.7, 0.7, 0.25},  // 4 white
}};

struct BeaconRow {
    VECTOR3 offsetLocal;  // from the segment's position [m, vessel axes]
    int kind;
};

// Offsets are added to the segment's build position once, in setUp.
constexpr std::array<BeaconRow, 6> kCatcherLights{{
    {{0, 3.02, -73.27}, 0},
    {{0, -3.02, -73.27}, 1},
    {{-3.02, 0, -73.27}, 2},
    {{3.02, 0, -73.27}, 3},
    {{-3.87, 0, -26.35}, 4},
    {{3.87, 0, -26.35}, 4},
}};

constexpr std::array<BeaconRow, 4> kCableLights{{
    {{4.6, 0, -20000.42}, 4},
    {{-4.6, 0, -20000.42}, 4},
    {{-4.6, 0, 1.57}, 4},
    {{4.6, 0, 1.57}, 4},
}};

constexpr std::array<BeaconRow, 8> kEndMassLights{{
    {{-0.37, 0.35, 20036.37}, 4},
    {{0.45, -0.2, 20018.33}, 4},
    {{-2.33, 0.48, 19996.69}, 4},
    {{-0.52, 2.12, 19993.58}, 2},
    {{2.46, 0.38, 19993.6}, 3},
    {{0.45, 0.4, -20036.37}, 4},
    {{0.45, 0.4, -20018.33}, 4},
    {{0.91, -1.89, -19993.87}, 4},
}};

constexpr DWORD kShapeStar = 2;
constexpr double kScaleDistance = 50.0;  // beyond this camera distance lights grow [m]

// Segments 1 and 2 share the cable table. Any index above 3 gives an empty span, so that segment
// gets no lights.
std::span<const BeaconRow> tableFor(std::uint32_t segmentIndex)
{
    switch (segmentIndex) {
    case 0: return kCatcherLights;
    case 1:
    case 2: return kCableLights;
    case 3: return kEndMassLights;
    default: return {};
    }
}

}  // namespace

void SegmentBeacons::setUp(OBJHANDLE handle, std::uint32_t index, const VECTOR3& posBuild)
{
    vesselHandle = handle;
    segmentIndex = index;
    segmentPosBuild = posBuild;
    vessel = oapiGetVesselInterface(vesselHandle);
    // Leaves `lights` empty, so the later passes loop over nothing.
    if (!vessel)
        return;  // nowhere to register lights

    const std::span<const BeaconRow> rows = tableFor(segmentIndex);
    lights.reserve(rows.size());
    for (const BeaconRow& row : rows) {
        // Each light is heap-held through unique_ptr, so the addresses handed to the host in the
        // next loop stay valid as the vector grows.
        auto& light = lights.emplace_back(std::make_unique<BeaconLight>());
        light->spec = std::make_unique<BEACONLIGHTSPEC>();
        light->position = segmentPosBuild + row.offsetLocal;
        light->kind = row.kind;
    }

    for (auto& light : lights) {
        BEACONLIGHTSPEC& spec = *light->spec;
        spec.falloff = 0.0;
        spec.active = false;
        const BeaconKind& kind = kKinds[static_cast<std::size_t>(light->kind)];
        light->colour = kind.colour;
        light->baseSize = kind.baseSize;
        light->sizeExponent = kind.sizeExponent;
        spec.size = light->baseSize;
        spec.shape = kShapeStar;
        spec.period = 0.0;
        spec.duration = kind.duration;
        spec.tofs = 0.0;
        // The host keeps these pointers into the BeaconLight. Later edits to position, and to the
        // size in the spec, reach it without registering the light again.
        spec.pos = &light->position;
        spec.col = &light->colour;
        vessel->AddBeacon(&spec);
    }
}

void SegmentBeacons::updateSizes()
{
    VECTOR3 cameraPosGlobal{};
    oapiCameraGlobalPos(&cameraPosGlobal);
    for (auto& light : lights) {
        VECTOR3 lightPosGlobal{};
        vessel->Local2Global(light->position, lightPosGlobal);
        const double d = length(lightPosGlobal - cameraPosGlobal);
        // For example, at d = 100 m with exponent 0.6, the factor is 2^0.6 ≈ 1.516, giving a size
        // of 0.7 × 1.516 ≈ 1.06 m. Within 50 m the factor is 1.
        const double factor = d > kScaleDistance ? std::pow(d / kScaleDistance, light->sizeExponent) : 1.0;
        light->spec->size = light->baseSize * factor;
    }
}

void SegmentBeacons::setActive(int on)
{
    // Any non-zero `on` counts as on.
    for (auto& light : lights)
        light->spec->active = on != 0;
}

void SegmentBeacons::shiftPositions(const VECTOR3& shift)
{
    // Subtracts the shift, so the lights keep their place on the structure when the frame's origin
    // moves by `shift`.
    for (auto& light : lights)
        light->position -= shift;
}
