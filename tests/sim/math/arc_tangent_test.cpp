// The attitude angles' arc tangent against the C library's atan2, whose results are
// correctly rounded on the platforms the tests run on.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "sim/math/arc_tangent.h"

namespace {

// How many doubles lie between a and b (0: the same double).
std::int64_t ulpsApart(double a, double b)
{
    const auto ordered = [](double v) {
        const auto bits = std::bit_cast<std::int64_t>(v);
        return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
    };
    const std::int64_t p = ordered(a), q = ordered(b);
    return p > q ? p - q : q - p;
}

struct Tally {
    std::int64_t worst = 0;
    int points = 0, exact = 0;
    void add(double y, double x)
    {
        const std::int64_t apart = ulpsApart(sim::angleOfPoint(y, x), std::atan2(y, x));
        worst = std::max(worst, apart);
        ++points;
        exact += apart == 0 ? 1 : 0;
    }
};

}  // namespace

// Points all round the circle at every scale, from the subnormals to the largest doubles.
TEST(ArcTangent, WithinTwoUlpOfAtan2AtEveryScale)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> turn(-3.2, 3.2), scale(-1070.0, 1023.0);
    Tally tally;
    for (int k = 0; k < 400000; ++k) {
        const double a = turn(rng), r = std::exp2(scale(rng));
        tally.add(r * std::sin(a), r * std::cos(a));
    }
    EXPECT_LE(tally.worst, 2);
    // Mostly the very double: 94 % here. Table entries without their low parts
    // would still land within 2 ulp, but only 85 % on the double.
    EXPECT_GE(tally.exact, tally.points * 92 / 100) << tally.exact << " of " << tally.points;
}

// At the table points and halfway between them, where the series runs furthest, in each
// of the eight octants.
TEST(ArcTangent, WithinTwoUlpAtAndBetweenTablePoints)
{
    Tally tally;
    for (int k = 0; k <= 64; ++k) {
        double t = k / 64.0;
        for (int step = 0; step < 8; ++step, t = std::nextafter(t, 2.0)) {
            for (const double sy : {1.0, -1.0}) {
                for (const double sx : {1.0, -1.0}) {
                    tally.add(sy * t, sx * 1.0);
                    tally.add(sy * 3.0, sx * 3.0 * t);
                }
            }
        }
    }
    EXPECT_LE(tally.worst, 2);
}

TEST(ArcTangent, AxesDiagonalsZerosAndInfinitiesAsAtan2)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double big = std::numeric_limits<double>::max();
    const double special[][2] = {{0.0, 1.0},     {-0.0, 1.0},     {0.0, -1.0},     {-0.0, -1.0}, {1.0, 0.0},
                                 {-1.0, 0.0},    {1.0, -0.0},     {0.0, 0.0},      {-0.0, -0.0}, {0.0, -0.0},
                                 {1.0, 1.0},     {-1.0, -1.0},    {1.0, -1.0},     {-1.0, 1.0},  {big, big},
                                 {-big, big},    {big, -1.0},     {inf, 1.0},      {1.0, -inf},  {-inf, inf},
                                 {5e-324, -1.0}, {-5e-324, -1.0}, {5e-324, 5e-324}};
    for (const auto& p : special) {
        const double want = std::atan2(p[0], p[1]), got = sim::angleOfPoint(p[0], p[1]);
        EXPECT_EQ(got, want) << "y " << p[0] << ", x " << p[1];
        EXPECT_EQ(std::signbit(got), std::signbit(want)) << "y " << p[0] << ", x " << p[1];
    }
    EXPECT_TRUE(std::isnan(sim::angleOfPoint(std::nan(""), 1.0)));
    EXPECT_TRUE(std::isnan(sim::angleOfPoint(1.0, -std::nan(""))));
}
