// The payload interface: whether a payload hangs at port 4, the payload angle, the release.

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "sim/physics/docking.h"
#include "tests/support/test_payload.h"
#include "veskar/payload_side.h"
#include "tests/veskar/veskar_fixture.h"

namespace {

// The tether's position along +x and velocity along +y (so the upward normal H is +x),
// attitude the identity: the vessel frame's axes are the global ones.
class PayloadAngleTest : public VeskarTest {
protected:
    PayloadAngleTest()
    {
        record->changeState().posGlobal = {6.771e6, 0.0, 0.0};
        record->changeState().velGlobal = {0.0, 7672.6, 0.0};
    }
    double angleWithPortAt(const VECTOR3& pos)
    {
        record->docks[4]->pos = pos;
        return vessel->getPayloadVVAngle();
    }
};

}  // namespace

TEST_F(PayloadAngleTest, SignedAngleFromTheUpwardNormal)
{
    // Without a payload the vessel's own centre of gravity (its origin) is the reference.
    const struct {
        VECTOR3 port;  // vessel frame = global axes [m]
        double angle;  // [rad]
    } cases[] = {
        {{1, 0, 0}, 0.0},                       // straight up, along H
        {{-1, 0, 0}, std::acos(-1.0)},          // straight down: level along the velocity, +pi
        {{10, 1, 0}, -std::atan(0.1)},          // up and ahead
        {{10, -1, 0}, std::atan(0.1)},          // up and behind
        {{-10, 1e-3, 0}, -(std::acos(-1.0) - 1e-4)},  // just past straight down, ahead
        {{-10, -1e-3, 0}, std::acos(-1.0) - 1e-4},    // just before it, behind
    };
    for (const auto& c : cases)
        EXPECT_NEAR(angleWithPortAt(c.port), c.angle, 1e-9) << c.port.x << ", " << c.port.y;
}

TEST_F(PayloadAngleTest, TheSignTurnsAtHalfOfPiAsWritten)
{
    // A port a hair ahead of the plane normal to the velocity: the angle to the velocity
    // is acos(1e-15) = 1.5707963267948956, just above 3.14159265358979 / 2 =
    // 1.570796326794895 but below the full pi / 2 = 1.5707963267948966. With the constant
    // as written the port counts as behind (+pi/2); with the full value, ahead (-pi/2).
    // The port is square to the upward normal, so the size is acos(0).
    EXPECT_DOUBLE_EQ(angleWithPortAt({0, 1e-15, 1}), std::acos(0.0));
}

// The side is decided from the dot product as arccos(d) < 3.14159265358979 / 2 decides it:
// at every double within 5000 of the turning point, at the special values, and at random
// dot products over the whole range.
TEST(PortAhead, DecidesAsTheArcCosineDoes)
{
    const auto byArcCosine = [](double d) { return std::acos(std::clamp(d, -1.0, 1.0)) < kPi / 2; };
    std::vector<double> ds{0.0, -0.0, 1.0, -1.0, 1.5, -1.5, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    double d = veskar::aheadThreshold();
    for (int k = 0; k < 5000; ++k)
        d = std::nextafter(d, -1.0);
    for (int k = 0; k < 10000; ++k, d = std::nextafter(d, 1.0))
        ds.push_back(d);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> any(-1.0, 1.0), small(-1e-13, 1e-13);
    for (int k = 0; k < 20000; ++k)
        ds.push_back(k % 2 ? any(rng) : small(rng));
    int ahead = 0;
    for (const double x : ds) {
        ASSERT_EQ(veskar::portAhead(x), byArcCosine(x)) << x;
        ahead += byArcCosine(x);
    }
    EXPECT_GT(ahead, 10000);
    EXPECT_LT(ahead, static_cast<int>(ds.size()) - 10000);
    // The turning point is the one the constant as written makes: about 1.6e-15, not 0.
    EXPECT_GT(veskar::aheadThreshold(), 1e-15);
    EXPECT_LT(veskar::aheadThreshold(), 2e-15);
}

TEST_F(PayloadAngleTest, PassingStraightBelowJumpsBetweenPlusAndMinusPi)
{
    const double behind = angleWithPortAt({-10, -1e-9, 0});
    const double ahead = angleWithPortAt({-10, 1e-9, 0});
    EXPECT_GT(behind, 3.14159);
    EXPECT_LT(ahead, -3.14159);
}

TEST_F(PayloadAngleTest, RoundedDotProductsStayWithinTheArcCosine)
{
    // Orbit positions at which a port straight along H gives a dot product that rounds a
    // hair above 1, which an arc cosine turns into NaN unless it is clamped.
    int roundedAbove = 0;
    for (double theta : {1.1110885985882306, 4.384331129344143, 4.737157013623979, 0.08377414452125304}) {
        const VECTOR3 pos{6.771e6 * std::cos(theta), 6.771e6 * std::sin(theta), 0.0};
        const VECTOR3 vel{-7672.6 * std::sin(theta), 7672.6 * std::cos(theta), 0.0};
        record->changeState().posGlobal = pos;
        record->changeState().velGlobal = vel;
        const VECTOR3 H = unit(crossp(unit(crossp(unit(vel), unit(pos))), unit(vel)));
        const VECTOR3 port = H * 10.0;
        roundedAbove += dotp(unit((port + pos) - pos), H) > 1.0;
        const double a = angleWithPortAt(port);
        EXPECT_FALSE(std::isnan(a)) << theta;
        EXPECT_NEAR(a, 0.0, 1e-7) << theta;
    }
    ASSERT_GT(roundedAbove, 0) << "no case rounds above 1: the test shows nothing";
}

TEST_F(PayloadAngleTest, ReferenceIsTheSuperstructureCentreOfGravity)
{
    sim::VesselRecord& payload = host.createVessel("Payload", "Payload", testing_support::kTestPayloadModule);
    sim::attachPorts(*record->docks[4], *payload.docks[0]);
    ASSERT_TRUE(vessel->hasPayload());
    // An equal mass 20 m up the y axis puts the centre of gravity 10 m up it; the port at
    // (10, 0, 0) then lies 45 degrees behind the upward normal from it.
    record->changeState().rotBodyToGlobal = sim::Mat3::identity();
    record->changeState().posGlobal = {6.771e6, 0.0, 0.0};
    payload.setEmptyMass(record->mass());
    payload.changeState().posGlobal = record->state().posGlobal + VECTOR3{0.0, 20.0, 0.0};
    EXPECT_NEAR(angleWithPortAt({10, 0, 0}), std::atan(1.0), 1e-9);
}

TEST_F(PayloadAngleTest, ReleaseUndocksOnceAndReportsTheHostsAnswer)
{
    host.journal().clear();
    EXPECT_FALSE(vessel->hasPayload());
    EXPECT_FALSE(vessel->releasePayload());  // nothing docked: the host says no
    EXPECT_EQ(host.journal().calls("Undock").size(), 1u);

    sim::VesselRecord& payload = host.createVessel("Payload", "Payload", testing_support::kTestPayloadModule);
    sim::attachPorts(*record->docks[4], *payload.docks[0]);
    EXPECT_TRUE(vessel->hasPayload());
    EXPECT_TRUE(vessel->releasePayload());
    EXPECT_FALSE(vessel->hasPayload());
    EXPECT_EQ(payload.docks[0]->mate, nullptr);
    const auto undocks = host.journal().calls("Undock");
    ASSERT_EQ(undocks.size(), 2u);
    EXPECT_EQ(undocks.back().args, std::vector<double>{4.0});
}
