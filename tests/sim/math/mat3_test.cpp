// Attitude matrices and the scenario files' angle convention.

#include <cmath>

#include <gtest/gtest.h>

#include "sim/math/mat3.h"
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

TEST(Mat3, RotationAboutAnAxisKeepsItAndTurnsWhatIsAcrossIt)
{
    // About z by 90 degrees, right-handed: x to y, y to -x. About a slanted axis: the axis
    // stays, lengths stay, and the angle between a vector's parts across the axis is the
    // angle turned (with the sense of the axis).
    const sim::Mat3 z = sim::rotationAbout({0, 0, 1}, std::acos(-1.0) / 2);
    EXPECT_VEC_NEAR(z * VECTOR3{1, 0, 0}, (VECTOR3{0, 1, 0}), 1e-15);
    EXPECT_VEC_NEAR(z * VECTOR3{0, 1, 0}, (VECTOR3{-1, 0, 0}), 1e-15);
    const VECTOR3 axis = unit(VECTOR3{1, -2, 0.5});
    const double angle = 0.7;
    const sim::Mat3 r = sim::rotationAbout(axis, angle);
    EXPECT_VEC_NEAR(r * axis, axis, 1e-15);
    const VECTOR3 v{0.3, 0.4, -1.2};
    const VECTOR3 across = v - axis * dotp(v, axis);
    const VECTOR3 turned = r * v - axis * dotp(r * v, axis);
    EXPECT_NEAR(length(r * v), length(v), 1e-14);
    EXPECT_NEAR(std::atan2(dotp(crossp(across, turned), axis), dotp(across, turned)), angle, 1e-14);
}
