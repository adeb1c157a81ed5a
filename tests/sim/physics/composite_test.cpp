// A composite body's mass, centre of gravity and inertia (sim/physics/composite.h) against
// sums worked by hand with the parallel-axis theorem, I = sum_i (R_i I_i R_i^T
// + m_i (|d_i|^2 E - d_i d_i^T)), d_i from the common centre of gravity to member i's
// (any rigid-body dynamics text, e.g. Goldstein, Classical Mechanics, the inertia tensor),
// and on random members against the same sum in tests/support/reference_inertia.h.
// The members stand at known poses in the root's frame; the root itself is turned and
// placed in orbit, so that the global-to-root conversion is part of the test.

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sim/physics/composite.h"
#include "tests/support/reference_inertia.h"
#include "tests/support/vector_expect.h"

namespace {

struct Member {
    double mass;      // [kg]
    VECTOR3 pmi;      // mass-normalised principal moments [m^2]
    VECTOR3 posRoot;  // [m]
    double yaw;       // member frame turned by this about the root's z [rad]
};

struct Case {
    const char* name;
    std::vector<Member> members;  // root first, at the root's origin, unturned
    double mass;                  // [kg]
    VECTOR3 cgRoot;               // [m]
    sim::Mat3 inertia;            // about the centre of gravity, root frame [kg m^2]
};

sim::Mat3 matrix(const double (&rows)[3][3])
{
    sim::Mat3 m;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m(i, j) = rows[i][j];
    return m;
}

sim::Mat3 yawBy(double angle)
{
    sim::Mat3 R;
    R(0, 0) = std::cos(angle), R(0, 1) = -std::sin(angle);
    R(1, 0) = std::sin(angle), R(1, 1) = std::cos(angle);
    return R;
}

}  // namespace

TEST(Composite, MassCentreAndInertiaAreTheParallelAxisSums)
{
    // Root: 1000 kg, moments (1, 2, 3) m^2 -> diag(1000, 2000, 3000) kg m^2.
    // b: 500 kg, moments (2, 4, 6) m^2 -> diag(1000, 2000, 3000), at (6, 0, 0), turned
    //    90 degrees about z: in the root frame diag(2000, 1000, 3000).
    // c: 500 kg, moments (4, 4, 4) m^2 -> 2000 E, at (0, 6, 0).
    const Member root{1000, {1, 2, 3}, {0, 0, 0}, 0.0};
    const Member b{500, {2, 4, 6}, {6, 0, 0}, M_PI / 2};
    const Member c{500, {4, 4, 4}, {0, 6, 0}, 0.0};
    const Case cases[] = {
        // Root and b: 1500 kg, centre (2, 0, 0). Offsets (-2, 0, 0) and (4, 0, 0):
        // 1000 diag(0, 4, 4) + 500 diag(0, 16, 16) = diag(0, 12000, 12000) (the reduced
        // mass 333.3 kg times 6^2 m^2), plus the own diag(3000, 3000, 6000).
        {"two bodies", {root, b}, 1500, {2, 0, 0}, matrix({{3000, 0, 0}, {0, 15000, 0}, {0, 0, 18000}})},
        // All three: 2000 kg, centre (1.5, 1.5, 0). Offsets (-1.5, -1.5, 0), (4.5, -1.5, 0),
        // (-1.5, 4.5, 0); m (|d|^2 E - d d^T) is
        //   1000 [[2.25, -2.25, 0], [-2.25, 2.25, 0], [0, 0, 4.5]]
        //  + 500 [[2.25, 6.75, 0], [6.75, 20.25, 0], [0, 0, 22.5]]
        //  + 500 [[20.25, 6.75, 0], [6.75, 2.25, 0], [0, 0, 22.5]]
        //  = [[13500, 4500, 0], [4500, 13500, 0], [0, 0, 27000]],
        // plus the own diag(1000 + 2000 + 2000, 2000 + 1000 + 2000, 3000 + 3000 + 2000).
        {"three bodies", {root, b, c}, 2000, {1.5, 1.5, 0}, matrix({{18500, 4500, 0}, {4500, 18500, 0}, {0, 0, 35000}})},
    };

    // The root's pose in the global frame: turned and in a 400 km orbit.
    const sim::Mat3 R0 = sim::rotationFromAngles({0.3, -0.2, 0.9});
    const VECTOR3 p0{6.771e6, 1.0e3, -2.0e3};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<std::unique_ptr<sim::VesselRecord>> records;
        std::vector<sim::VesselRecord*> vessels;
        for (const Member& m : k.members) {
            auto& v = records.emplace_back(std::make_unique<sim::VesselRecord>("M", "Test"));
            v->setEmptyMass(m.mass);
            v->setPmi(m.pmi);
            v->changeState().posGlobal = p0 + R0 * m.posRoot;
            v->changeState().rotBodyToGlobal = R0 * yawBy(m.yaw);
            vessels.push_back(v.get());
        }
        sim::Composite whole;
        whole.build(vessels);
        // Positions of 6.8e6 m carry 1e-9 m of rounding into the members' root-frame
        // offsets: 1e-8 m on the centre, m |d| 1e-9 ~ 1e-5 kg m^2 on the inertia.
        EXPECT_DOUBLE_EQ(whole.mass, k.mass);
        EXPECT_VEC_NEAR(whole.cgRoot, k.cgRoot, 1e-8);
        EXPECT_VEC_NEAR(whole.cgPosGlobal, p0 + R0 * k.cgRoot, 1e-8);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(whole.inertia(i, j), k.inertia(i, j), 1e-4) << "I(" << i << ", " << j << ")";
        ASSERT_EQ(whole.members.size(), k.members.size());
        for (std::size_t i = 0; i < k.members.size(); ++i)
            EXPECT_VEC_NEAR(whole.members[i].posRoot, k.members[i].posRoot, 1e-8);
    }
}

TEST(Composite, RandomMembersGiveTheReferenceParallelAxisSum)
{
    // Five members of 100 kg to 100 t, up to 100 m from the root, at random attitudes;
    // the root turned and in orbit as above.
    namespace reference = testing_support::reference;
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> mass(100.0, 1e5), moment(0.5, 50.0), offset(-100.0, 100.0), angle(-M_PI, M_PI);
    const sim::Mat3 R0 = sim::rotationFromAngles({-1.1, 0.4, 2.0});
    const VECTOR3 p0{-3.0e6, 5.9e6, 1.2e6};
    for (int trial = 0; trial < 20; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        std::vector<std::unique_ptr<sim::VesselRecord>> records;
        std::vector<sim::VesselRecord*> vessels;
        std::vector<reference::MassElement> elements;
        for (int i = 0; i < 5; ++i) {
            auto& v = records.emplace_back(std::make_unique<sim::VesselRecord>("M", "Test"));
            v->setEmptyMass(mass(rng));
            v->setPmi({moment(rng), moment(rng), moment(rng)});
            const VECTOR3 posRoot = i == 0 ? VECTOR3{0, 0, 0} : VECTOR3{offset(rng), offset(rng), offset(rng)};
            const sim::Mat3 rotToRoot = i == 0 ? sim::Mat3::identity() : sim::rotationFromAngles({angle(rng), angle(rng), angle(rng)});
            v->changeState().posGlobal = p0 + R0 * posRoot;
            v->changeState().rotBodyToGlobal = R0 * rotToRoot;
            vessels.push_back(v.get());
            elements.push_back({v->emptyMass(), posRoot,
                                reference::rotatedTensor(rotToRoot.m, reference::diagonalTensor(v->emptyMass() * v->pmi()))});
        }
        const reference::MassTotals expected = reference::parallelAxisSum(elements);
        sim::Composite whole;
        whole.build(vessels);
        // Positions of 7e6 m carry 1e-9 m of rounding into the root-frame offsets: some
        // 1e-8 m on the centre, and 2 m |d| 1e-9 (up to 4e-2 kg m^2) on moments of 1e9 to
        // 1e10 kg m^2; a member left out or misplaced would move them by 1e5 or more.
        EXPECT_NEAR(whole.mass, expected.mass, 1e-9);
        EXPECT_VEC_NEAR(whole.cgRoot, expected.cg, 1e-7);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(whole.inertia(i, j), expected.inertia[i][j], 1.0) << "I(" << i << ", " << j << ")";
    }
}
