// The arc tangent's table, built at load.

#include "sim/math/arc_tangent.h"

namespace sim {

namespace {

using Table = std::array<detail::ArcTangentEntry, 4 * (detail::kArcTangentSteps + 1)>;

// In extended precision where the compiler has it.
Table buildTable()
{
    constexpr int kSteps = detail::kArcTangentSteps;
    constexpr long double kPiLong = 3.14159265358979323846264338327950288L;
    constexpr double kSign[4] = {1.0, -1.0, -1.0, 1.0};
    Table table{};
    for (int k = 0; k <= kSteps; ++k) {
        // The table points c = k/32 for k = 0..32; the lookup rounds t to the nearest one.
        const long double c = static_cast<long double>(k) / kSteps;
        const long double a = std::atan(c);
        // One angle for each half-quadrant, at index 2·(x < 0) + steep; in each kSign entry, -1
        // marks the ones that are reflections, where atan u is subtracted.
        const long double angles[4] = {a, kPiLong / 2 - a, kPiLong - a, kPiLong / 2 + a};
        for (int half = 0; half < 4; ++half) {
            // hi is the long double angle rounded to double, and lo keeps the remainder, so hi +
            // lo holds more digits than one double; lo is 0 where long double is double.
            const double hi = static_cast<double>(angles[half]);
            table[static_cast<std::size_t>(half * (kSteps + 1) + k)] = {hi, static_cast<double>(angles[half] - hi),
                                                                        static_cast<double>(c), kSign[half]};
        }
    }
    return table;
}

}  // namespace

// This runs during dynamic initialisation, so angleOfPoint must not be called from another file's
// static initialiser before this one has run.
const Table detail::g_arcTangentTable = buildTable();

}  // namespace sim
