/*
 * Turns numbers into message text and checks a vessel's declared values. Each check returns the
 * first problem it finds as a sentence, or nullopt. The range checks share ValueRange. portProblem
 * runs the position check and then the direction checks before testing parallelism, so that test
 * only sees finite, nonzero axes that can be normalised.
 */
#include "sim/records/vessel_geometry.h"

#include <charconv>
#include <cmath>
#include <string>

namespace sim {

namespace {

std::string withUnit(double v, const char* unit)
{
    // An empty unit adds no space: withUnit(0, "") gives "0", and withUnit(1e12, "kg") gives
    // "1e+12 kg".
    return numberText(v) + (*unit ? std::string(" ") + unit : std::string());
}

bool finite(const VECTOR3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

std::string numberText(double v)
{
    // Checked apart so that every NaN reads "nan" whatever its sign bit, which to_chars would
    // print as "-nan".
    if (std::isnan(v))
        return "nan";
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, v);  // the shortest that reads back; "inf"
    return std::string(buf, result.ptr);
}

std::string vectorText(const VECTOR3& v)
{
    return "(" + numberText(v.x) + ", " + numberText(v.y) + ", " + numberText(v.z) + ")";
}

std::optional<std::string> rangeProblem(std::string_view what, double value, const ValueRange& range)
{
    if (!std::isfinite(value))
        return std::string(what) + " must be a finite number";
    // NaN was turned away above, since every comparison with it is false. With minIncluded false,
    // min itself fails: a mass of 0 under kMassRange gives "must be above 0 kg".
    if (range.minIncluded ? value < range.min : value <= range.min)
        return std::string(what) + " must be " + (range.minIncluded ? "at least " : "above ") +
               withUnit(range.min, range.unit);
    if (value > range.max)
        return std::string(what) + " must be at most " + withUnit(range.max, range.unit);
    return std::nullopt;
}

std::optional<std::string> componentsProblem(std::string_view what, const VECTOR3& v, const ValueRange& range)
{
    for (int k = 0; k < 3; ++k) {
        const double c = v[k];
        // The loop stops at the first component that fails, so only one problem is reported.
        if (!std::isfinite(c))
            return std::string(what) + " needs three finite numbers";
        if (range.minIncluded ? c < range.min : c <= range.min)
            return std::string(what) + " needs three numbers " + (range.minIncluded ? "of at least " : "above ") +
                   withUnit(range.min, range.unit);
        if (c > range.max)
            return std::string(what) + " needs three numbers of at most " + withUnit(range.max, range.unit);
    }
    return std::nullopt;
}

std::optional<std::string> inertiaShapeProblem(std::string_view what, const VECTOR3& pmi)
{
    for (int k = 0; k < 3; ++k) {
        // For (1, 1, 2.5), k = 2 gives others = 2, and 2.5 > 2 × (1 + 1e-6), so it is rejected.
        const double others = pmi[(k + 1) % 3] + pmi[(k + 2) % 3];
        if (pmi[k] > others * (1.0 + kInertiaSlack))
            return std::string(what) + " " + vectorText(pmi) +
                   " is no rigid body's: no moment may exceed the sum of the other two";
    }
    return std::nullopt;
}

std::optional<std::string> positionProblem(std::string_view what, const VECTOR3& p)
{
    if (!finite(p))
        return std::string(what) + " " + vectorText(p) + " is not finite";
    for (int k = 0; k < 3; ++k) {
        // The bound holds per axis, not on the distance: (1e10, 1e10, 0) passes.
        if (std::abs(p[k]) > kMaxVesselCoordinate)
            return std::string(what) + " " + vectorText(p) + " is beyond " + numberText(kMaxVesselCoordinate) +
                   " m from the vessel's origin along an axis";
    }
    return std::nullopt;
}

std::optional<std::string> directionProblem(std::string_view what, const VECTOR3& d)
{
    if (!finite(d))
        return std::string(what) + " " + vectorText(d) + " is not finite";
    // Zero is tested on its own so that its message can say "zero" rather than "too short".
    if (d.x == 0.0 && d.y == 0.0 && d.z == 0.0)
        return std::string(what) + " " + vectorText(d) + " is zero, so it points nowhere";
    // A component of 1e-200 squares to 0, so the vector is "too short"; a component of 1e200
    // squares to inf, so it is "too long".
    if (!std::isnormal(dotp(d, d)))
        return std::string(what) + " " + vectorText(d) + " is too " + (dotp(d, d) == 0.0 ? "short" : "long") +
               " to be made a unit vector";
    return std::nullopt;
}

std::optional<std::string> portProblem(const VECTOR3& pos, const VECTOR3& dir, const VECTOR3& rot)
{
    if (auto problem = positionProblem("the position", pos))
        return problem;
    if (auto problem = directionProblem("the approach direction", dir))
        return problem;
    if (auto problem = directionProblem("the rotation reference", rot))
        return problem;
    // Both axes are unit vectors, so the cross product's length is the sine of their angle.
    // Opposite axes also count as parallel: (0, 0, 1) and (0, 0, -2) give 0.
    if (length(crossp(unit(dir), unit(rot))) <= kParallelSine)
        return "the approach direction " + vectorText(dir) + " and the rotation reference " + vectorText(rot) +
               " are parallel, so they give the port no frame";
    return std::nullopt;
}

}  // namespace sim
