#include "bench/fleet.h"

#include <array>
#include <cmath>
#include <string>

#include "sim/physics/earth.h"
#include "sim/math/mat3.h"

namespace bench {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;  // scenario files give angles in degrees

constexpr std::size_t kRings = 8;
constexpr double kLowestAltitude = 700e3;  // [m] above Earth's mean radius
constexpr double kRingStep = 20e3;         // between the rings' altitudes [m]
constexpr double kPortOffset = 1.0;        // a Payload's port from its centre of gravity [m]
constexpr double kCameraOffset = 50.0;     // the camera from the focus, global z [m]

enum class Unit { Pair, Shade, Lone };
constexpr std::array<Unit, 4> kPattern{Unit::Pair, Unit::Shade, Unit::Lone, Unit::Shade};

struct Ring {
    double radius;     // [m]
    VECTOR3 p, q;      // unit vectors in the orbit plane, q 90 degrees ahead of p
};

Ring ringOf(std::size_t k)
{
    const double inclination = (15.0 + 20.0 * static_cast<double>(k)) * kDegree;
    const double node = 45.0 * static_cast<double>(k) * kDegree;
    return {sim::earth::radius + kLowestAltitude + kRingStep * static_cast<double>(k),
            {std::cos(node), std::sin(node), 0.0},
            {-std::sin(node) * std::cos(inclination), std::cos(node) * std::cos(inclination), std::sin(inclination)}};
}

// A vessel at `phase` [rad] round `ring` in its circular orbit, its z axis along the
// direction of flight (backwards when `backwards`), its x axis away from Earth, not spinning.
sim::ScenarioVessel onRing(const Ring& ring, double phase, bool backwards)
{
    const VECTOR3 radial = std::cos(phase) * ring.p + std::sin(phase) * ring.q;
    const VECTOR3 ahead = -std::sin(phase) * ring.p + std::cos(phase) * ring.q;
    const VECTOR3 z = backwards ? -ahead : ahead;
    const VECTOR3 y = crossp(z, radial);
    sim::Mat3 R;  // columns: the vessel's axes in the global frame
    for (int row = 0; row < 3; ++row) {
        const auto at = [row](const VECTOR3& v) { return row == 0 ? v.x : row == 1 ? v.y : v.z; };
        R(row, 0) = at(radial), R(row, 1) = at(y), R(row, 2) = at(z);
    }
    sim::ScenarioVessel v;
    v.rpos = ring.radius * radial;
    v.rvel = std::sqrt(sim::earth::mu / ring.radius) * ahead;
    v.arot = sim::anglesFromRotation(R) / kDegree;
    return v;
}

}  // namespace

std::vector<sim::ScenarioVessel> fleet(std::size_t n)
{
    // The units in order, each with its ring and its place on the ring.
    std::vector<Unit> units;
    for (std::size_t vessels = 0; vessels < n;) {
        Unit u = kPattern[units.size() % kPattern.size()];
        if (u == Unit::Pair && n - vessels < 2)
            u = Unit::Shade;
        units.push_back(u);
        vessels += u == Unit::Pair ? 2 : 1;
    }
    std::array<std::size_t, kRings> perRing{};
    for (std::size_t u = 0; u < units.size(); ++u)
        ++perRing[u % kRings];

    std::vector<sim::ScenarioVessel> out;
    out.reserve(n);
    const auto add = [&](sim::ScenarioVessel v, const char* className) {
        v.name = "Fleet" + std::to_string(out.size());
        v.className = className;
        out.push_back(std::move(v));
    };
    for (std::size_t u = 0; u < units.size(); ++u) {
        const std::size_t k = u % kRings;
        const Ring ring = ringOf(k);
        // Equal spacing round the ring, each ring starting at its own phase.
        const double phase = 2.0 * kPi * (static_cast<double>(u / kRings) + 0.1 * static_cast<double>(k)) /
                             static_cast<double>(perRing[k]);
        switch (units[u]) {
        case Unit::Pair: {
            // Centres 2 kPortOffset + kPairGap apart on the ring (a chord), ports facing.
            const double half = std::asin((kPortOffset + kPairGap / 2.0) / ring.radius);
            add(onRing(ring, phase - half, false), "Payload");
            add(onRing(ring, phase + half, true), "Payload");
            break;
        }
        case Unit::Shade:
            add(onRing(ring, phase, false), "QRM_Shade");
            break;
        case Unit::Lone:
            add(onRing(ring, phase, false), "Payload");
            break;
        }
    }
    return out;
}

sim::Scenario fleetScenario(std::size_t n)
{
    sim::Scenario s;
    s.file = "fleet of " + std::to_string(n);
    s.description = "The scaling benchmarks' fleet of free vessels.";
    s.mjd = 61000.5;
    s.vessels = fleet(n);
    if (!s.vessels.empty())
        s.focus = s.vessels.front().name;
    s.camera.given = true;
    s.camera.follow = true;
    s.camera.offset = {0.0, 0.0, kCameraOffset};
    return s;
}

}  // namespace bench
