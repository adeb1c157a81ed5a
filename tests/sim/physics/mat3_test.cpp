// Attitude matrices and the scenario files' angle convention.

#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "sim/physics/mat3.h"
#include "tests/support/vector_expect.h"

TEST(Mat3, AnglesRoundTripAndMatchTheirDefinition)
{
    // b near +-pi/2 too, where an angle from a rounded sine alone would lose digits.
    const VECTOR3 cases[] = {{0.1, -0.2, 0.3}, {1.2, 0.7, -2.9}, {-3.0, -1.4, 3.1}, {0, 0, 0},
                             {0.4, 1.5707, -0.2}, {-2.2, -1.57079, 1.0}};
    for (const VECTOR3& abc : cases) {
        const sim::Mat3 R = sim::rotationFromAngles(abc);
        EXPECT_VEC_NEAR(sim::anglesFromRotation(R), abc, 1e-12);
        // R = Rx(a) Ry(b) Rz(c): R13 = -sin b, R23 = sin a cos b, R12 = cos b sin c.
        EXPECT_NEAR(R(0, 2), -std::sin(abc.y), 1e-15);
        EXPECT_NEAR(R(1, 2), std::sin(abc.x) * std::cos(abc.y), 1e-15);
        EXPECT_NEAR(R(0, 1), std::cos(abc.y) * std::sin(abc.z), 1e-15);
        // A proper rotation: R^T R = I.
        const sim::Mat3 I = R.transposed() * R;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(I(i, j), i == j ? 1.0 : 0.0, 1e-15);
    }
}

TEST(Mat3, OrthonormalisationRemovesDrift)
{
    sim::Mat3 R = sim::rotationFromAngles({0.3, 0.2, 0.1});
    R(0, 0) += 1e-6, R(1, 2) -= 2e-6;
    const sim::Mat3 Q = sim::orthonormalised(R);
    const sim::Mat3 I = Q.transposed() * Q;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(I(i, j), i == j ? 1.0 : 0.0, 1e-14);
    EXPECT_NEAR(Q(0, 0), R(0, 0), 1e-5);
}

// The attitude angles' arc tangent against the C library's atan2: within 2 ulp over the
// whole circle, at every scale, and the same at the axes, the signed zeros and infinities.
TEST(Mat3, AngleOfPointIsAtan2)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> turn(-3.2, 3.2), scale(-300.0, 300.0);
    for (int k = 0; k < 200000; ++k) {
        const double a = turn(rng), r = std::exp2(scale(rng));
        const double y = r * std::sin(a), x = r * std::cos(a);
        const double want = std::atan2(y, x), got = sim::angleOfPoint(y, x);
        ASSERT_LE(std::abs(got - want), 2.0 * (std::nextafter(std::abs(want), 4.0) - std::abs(want)))
            << "y " << y << ", x " << x;
    }
    const double inf = std::numeric_limits<double>::infinity();
    const double special[][2] = {{0.0, 1.0}, {-0.0, 1.0}, {0.0, -1.0}, {-0.0, -1.0}, {1.0, 0.0}, {-1.0, 0.0},
                                 {0.0, 0.0}, {-0.0, -0.0}, {1.0, 1.0}, {-1.0, -1.0}, {1.0, -1.0}, {-1.0, 1.0},
                                 {inf, 1.0}, {1.0, -inf}, {-inf, inf}, {5e-324, -1.0}, {-5e-324, -1.0}};
    for (const auto& p : special) {
        const double want = std::atan2(p[0], p[1]), got = sim::angleOfPoint(p[0], p[1]);
        EXPECT_EQ(got, want) << "y " << p[0] << ", x " << p[1];
        EXPECT_EQ(std::signbit(got), std::signbit(want)) << "y " << p[0] << ", x " << p[1];
    }
    EXPECT_TRUE(std::isnan(sim::angleOfPoint(std::nan(""), 1.0)));
}
