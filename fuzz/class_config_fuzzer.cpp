// Fuzz target: the vessel class configuration reader, and the values the host takes from
// a configuration. Any text is read or refused with an InputError naming a line; a
// configuration that is read holds only what the host can build with: its numbers (Mass,
// Size, MaxFuel, Inertia, CameraOffset) finite and in their ranges, and every port of its
// dock list a point within the bound with two axes from which the port's frame comes out
// finite and orthonormal, as docking builds it. A name the host turns into a path stays
// below its folder.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/fuzz_check.h"
#include "sim/records/class_config.h"
#include "sim/base/errors.h"
#include "sim/base/safe_name.h"
#include "sim/records/vessel_geometry.h"

namespace {

bool finite(const VECTOR3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool withinBound(const VECTOR3& p)
{
    return finite(p) && std::abs(p.x) <= sim::kMaxVesselCoordinate && std::abs(p.y) <= sim::kMaxVesselCoordinate &&
           std::abs(p.z) <= sim::kMaxVesselCoordinate;
}

// The port's frame as docking builds it (approach direction, the reference made square to
// it, their cross product): finite, each axis of unit length, square to the others.
void checkPort(const sim::DockLine& d)
{
    fuzz::check(withinBound(d.pos), "a port beyond the bound");
    fuzz::check(finite(d.dir) && finite(d.rot), "a port axis that is not finite");
    const VECTOR3 a = unit(d.dir);
    const VECTOR3 r = unit(d.rot - dotp(d.rot, a) * a);
    const VECTOR3 t = crossp(a, r);
    fuzz::check(finite(a) && finite(r) && finite(t), "a port whose frame is not finite");
    for (const VECTOR3& axis : {a, r, t})
        fuzz::check(std::abs(length(axis) - 1.0) < 1e-6, "a port axis that is not of unit length");
    fuzz::check(std::abs(dotp(a, r)) < 1e-6 && std::abs(dotp(a, t)) < 1e-6 && std::abs(dotp(r, t)) < 1e-6,
                "a port frame that is not orthonormal");
}

// A configuration that was read has its numbers checked: asking for them throws nothing,
// and each lies in its range.
void checkNumbers(const sim::ClassConfig& cfg)
{
    if (const auto mass = cfg.number("Mass"))
        fuzz::check(*mass > 0.0 && *mass <= sim::kMaxVesselMass, "a Mass out of its range");
    if (const auto size = cfg.number("Size"))
        fuzz::check(*size >= 0.0 && *size <= sim::kMaxVesselCoordinate, "a Size out of its range");
    if (const auto fuel = cfg.number("MaxFuel"))
        fuzz::check(*fuel >= 0.0 && *fuel <= sim::kMaxVesselMass, "a MaxFuel out of its range");
    if (const auto pmi = cfg.vector("Inertia")) {
        for (int k = 0; k < 3; ++k)
            fuzz::check((*pmi)[k] > 0.0 && (*pmi)[k] <= sim::kMaxVesselInertia, "an Inertia out of its range");
    }
    if (const auto offset = cfg.vector("CameraOffset"))
        fuzz::check(withinBound(*offset), "a CameraOffset beyond the bound");
}

void checkValues(const sim::ClassConfig& cfg)
{
    for (const std::string& key : cfg.keys())
        fuzz::check(cfg.line(key) > 0 && cfg.text(key), "a key without its line or value");
    try {
        checkNumbers(cfg);
    } catch (const sim::InputError&) {
        fuzz::fail("a number of a configuration that was read is malformed");
    }
    for (const sim::DockLine& d : cfg.docks)
        checkPort(d);
    for (const char* key : {"Module", "MeshName", "ClassName"}) {
        const auto name = cfg.text(key);
        if (!name)
            continue;
        if (const auto path = sim::relativeName(*name)) {
            fuzz::check(path->is_relative() && !path->has_root_name(), "a name taken as a path outside the folder");
            for (const auto& part : *path)
                fuzz::check(part != "..", "a name climbing out of its folder");
        }
    }
    (void)cfg.className();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    try {
        checkValues(sim::readClassConfig(in, "fuzz.cfg"));
    } catch (const sim::InputError& e) {
        fuzz::check(e.line() > 0, "an error without its line");
        fuzz::checkMessage(e.problem());
    }
    return 0;
}
