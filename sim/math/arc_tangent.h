// The angle of a point, atan2(y, x) [rad, -pi..pi], for the attitude angles every status
// record carries: within 2 ulp of atan2 and most often the very same double, in fewer
// instructions than the C library's arc tangent and the turns around it. Inline, so that
// the status record's three angles are taken where the record is filled, without calls.
//
// The arc tangent of t = min/max of |y| and |x| (0 <= t <= 1) is taken from a table at the
// nearest c = k/32, with the rest from atan t = atan c + atan u, u = (t - c) / (1 + c t),
// |u| <= 1/64, whose series to u^9 leaves an error below 1e-19 of u. The table has a
// part for each half-quadrant, which folds in the quarter and half turns (pi/2 - atan t
// when |y| > |x|, pi - atan t when x < 0, ...), each entry the sum of two doubles so that
// those turns lose no digits; the sign is y's. Where t is NaN (a NaN, the origin's signed
// zeros, both infinite) the C library's atan2 answers.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>

namespace sim {

namespace detail {

inline constexpr int kArcTangentSteps = 32;  // table points per unit of t

struct ArcTangentEntry {
    double hi, lo;  // the angle [rad] at t = k/32 is hi + lo
    double c;       // k/32
    double sign;    // of atan u in the angle
};

// [half * 33 + k], half = 2 (x < 0) + (|y| > |x|); built once at load (arc_tangent.cpp).
extern const std::array<ArcTangentEntry, 4 * (kArcTangentSteps + 1)> g_arcTangentTable;

}  // namespace detail

[[gnu::always_inline]] inline double angleOfPoint(double y, double x)
{
    constexpr int kSteps = detail::kArcTangentSteps;
    const double ax = std::abs(x), ay = std::abs(y);
    const bool steep = ay > ax;
    // 0..1, or NaN. With one coordinate infinite, 0, which the table's axis entries turn
    // into atan2's angle.
    const double t = (steep ? ax : ay) / (steep ? ay : ax);
    if (std::isnan(t)) [[unlikely]]
        return std::atan2(y, x);
    const int half = (std::signbit(x) ? 2 : 0) + (steep ? 1 : 0);
    const detail::ArcTangentEntry& e =
        detail::g_arcTangentTable[static_cast<std::size_t>(half * (kSteps + 1) + static_cast<int>(t * kSteps + 0.5))];
    const double u = (t - e.c) / (1.0 + e.c * t);  // t - c is exact
    const double z = u * u;
    // atan u = u + u z P(z), P the series' tail in z, in two halves for a shorter chain.
    const double p = (-1.0 / 3.0 + z * (1.0 / 5.0)) + (z * z) * (-1.0 / 7.0 + z * (1.0 / 9.0));
    const double atanU = u + (u * z) * p;
    return std::copysign(e.hi + (e.lo + e.sign * atanU), y);
}

}  // namespace sim
