// The arc tangent of t = min/max of |y| and |x| (0 <= t <= 1) is taken from a table at the
// nearest c = k/32, with the rest from atan t = atan c + atan u, u = (t - c) / (1 + c t),
// |u| <= 1/64, whose series to u^9 leaves an error below 1e-19 of u. The table has a
// part for each half-quadrant, which folds in the quarter and half turns (pi/2 - atan t
// when |y| > |x|, pi - atan t when x < 0, ...), each entry the sum of two doubles so that
// those turns lose no digits; the sign is y's. Where t is NaN (a NaN, the origin's signed
// zeros, both infinite) the C library's atan2 answers. Also the status record's angles,
// which take it three times.

#include "sim/physics/arc_tangent.h"
#include "sim/physics/mat3.h"

#include <array>
#include <cmath>

namespace sim {

namespace {

constexpr int kSteps = 32;  // table points per unit of t

struct Entry {
    double hi, lo;  // the angle [rad] at t = k/32 is hi + lo
    double c;       // k/32
    double sign;    // of atan u in the angle
};

// [half * 33 + k], half = 2 (x < 0) + (|y| > |x|).
using Table = std::array<Entry, 4 * (kSteps + 1)>;

// In extended precision where the compiler has it, once at load.
Table buildTable()
{
    constexpr long double kPiLong = 3.14159265358979323846264338327950288L;
    constexpr double kSign[4] = {1.0, -1.0, -1.0, 1.0};
    Table table{};
    for (int k = 0; k <= kSteps; ++k) {
        const long double c = static_cast<long double>(k) / kSteps;
        const long double a = std::atan(c);
        const long double angles[4] = {a, kPiLong / 2 - a, kPiLong - a, kPiLong / 2 + a};
        for (int half = 0; half < 4; ++half) {
            const double hi = static_cast<double>(angles[half]);
            table[static_cast<std::size_t>(half * (kSteps + 1) + k)] = {hi, static_cast<double>(angles[half] - hi),
                                                                        static_cast<double>(c), kSign[half]};
        }
    }
    return table;
}

const Table kTable = buildTable();

}  // namespace

namespace {

// Inline in both callers: the status record's three angles are taken in one function,
// without three calls and the moves around them.
[[gnu::always_inline]] inline double angleOf(double y, double x)
{
    const double ax = std::abs(x), ay = std::abs(y);
    const bool steep = ay > ax;
    // 0..1, or NaN: with a NaN, at the origin and with both infinite. With one infinite,
    // 0, which the table's axis entries turn into atan2's angle.
    const double t = (steep ? ax : ay) / (steep ? ay : ax);
    if (std::isnan(t)) [[unlikely]]
        return std::atan2(y, x);
    const int half = (std::signbit(x) ? 2 : 0) + (steep ? 1 : 0);
    const Entry& e = kTable[static_cast<std::size_t>(half * (kSteps + 1) + static_cast<int>(t * kSteps + 0.5))];
    const double u = (t - e.c) / (1.0 + e.c * t);  // t - c is exact
    const double z = u * u;
    // atan u = u + u z P(z), P the series' tail in z, in two halves for a shorter chain.
    const double p = (-1.0 / 3.0 + z * (1.0 / 5.0)) + (z * z) * (-1.0 / 7.0 + z * (1.0 / 9.0));
    const double atanU = u + (u * z) * p;
    return std::copysign(e.hi + (e.lo + e.sign * atanU), y);
}

}  // namespace

double angleOfPoint(double y, double x)
{
    return angleOf(y, x);
}

VECTOR3 anglesFromRotation(const Mat3& R)
{
    // b from its sine and its cosine, the length of the rest of the third column: an arc
    // tangent, cheaper than the arc sine, and exact to the last digits near b = +-pi/2,
    // where the arc sine of a rounded sine loses some.
    const double cosB = std::sqrt(R(1, 2) * R(1, 2) + R(2, 2) * R(2, 2));
    return {angleOf(R(1, 2), R(2, 2)), -angleOf(R(0, 2), cosB), angleOf(R(0, 1), R(0, 0))};
}

}  // namespace sim
