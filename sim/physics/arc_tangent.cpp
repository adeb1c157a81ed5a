// The arc tangent of t = min/max of |y| and |x| (0 <= t <= 1) is taken from a table at the
// nearest c = k/32, with the rest from atan t = atan c + atan u, u = (t - c) / (1 + c t),
// |u| <= 1/64, whose series to u^9 leaves an error below 1e-19 of u. The table has a
// part for each half-quadrant, which folds in the quarter and half turns (pi/2 - atan t
// when |y| > |x|, pi - atan t when x < 0, ...), each entry the sum of two doubles so that
// those turns lose no digits; the sign is y's. NaNs, infinities and the origin's signed
// zeros go to the C library's atan2.

#include "sim/physics/arc_tangent.h"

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

double angleOfPoint(double y, double x)
{
    constexpr double kLargest = 1.7976931348623157e308;
    const double ax = std::abs(x), ay = std::abs(y);
    const double sum = ax + ay;  // NaN with either, infinite with either, 0 at the origin
    if (!(sum > 0.0 && sum <= kLargest)) [[unlikely]]
        return std::atan2(y, x);
    const bool steep = ay > ax;
    const double t = (steep ? ax : ay) / (steep ? ay : ax);  // 0..1
    const int half = (std::signbit(x) ? 2 : 0) + (steep ? 1 : 0);
    const Entry& e = kTable[static_cast<std::size_t>(half * (kSteps + 1) + static_cast<int>(t * kSteps + 0.5))];
    const double u = (t - e.c) / (1.0 + e.c * t);  // t - c is exact
    const double z = u * u;
    // atan u = u + u z P(z), P the series' tail in z, in two halves for a shorter chain.
    const double p = (-1.0 / 3.0 + z * (1.0 / 5.0)) + (z * z) * (-1.0 / 7.0 + z * (1.0 / 9.0));
    const double atanU = u + (u * z) * p;
    return std::copysign(e.hi + (e.lo + e.sign * atanU), y);
}

}  // namespace sim
