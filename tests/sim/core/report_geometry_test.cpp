// What the reports ask of the host's state beside its bodies: altitudes above the mean
// radius, and a centre of gravity carried on along its orbit (Kepler on a closed orbit, a
// straight line on an open one).

#include <cmath>

#include <gtest/gtest.h>

#include "sim/records/body.h"
#include "sim/core/report_geometry.h"
#include "tests/support/vector_expect.h"

TEST(ReportGeometry, AltitudesAreAboveTheMeanRadiusInAnyDirection)
{
    const double r = sim::earthMeanRadius();
    struct Case {
        VECTOR3 posGlobal;  // [m]
        double altitude;    // [m]
    };
    const Case cases[] = {
        {{r + 400e3, 0, 0}, 400e3},
        {{0, 0, -(r + 1.0)}, 1.0},
        {{(r + 300e3) / std::sqrt(2.0), (r + 300e3) / std::sqrt(2.0), 0}, 300e3},
        {{0, 0, 0}, -r},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(sim::altitudeOf(c.posGlobal), c.altitude, 1e-6) << c.altitude;
}

TEST(ReportGeometry, AClosedOrbitCarriesOnByKeplerAnOpenOneInAStraightLine)
{
    // The bundled 400 km circle: a quarter of its period on, a quarter of the way round.
    const VECTOR3 posGlobal{6771e3, 0, 0};
    const VECTOR3 velGlobal{0, 7672.598648385013, 0};
    const sim::Orbit circle = sim::orbitThrough(posGlobal, velGlobal);
    ASSERT_LT(circle.eccentricity, 1e-9);
    const sim::OrbitState quarter = sim::orbitStateAfter(posGlobal, velGlobal, circle.period / 4);
    EXPECT_VEC_NEAR(quarter.posGlobal, (VECTOR3{0, 6771e3, 0}), 1e-3);
    EXPECT_VEC_NEAR(quarter.velGlobal, (VECTOR3{-7672.598648385013, 0, 0}), 1e-6);
    EXPECT_VEC_NEAR(sim::orbitStateAfter(posGlobal, velGlobal, 0.0).posGlobal, posGlobal, 1e-6);

    // Twice the speed escapes: the state goes on at its velocity.
    const VECTOR3 fast = velGlobal * 2.0;
    ASSERT_FALSE(sim::orbitThrough(posGlobal, fast).bound);
    const sim::OrbitState later = sim::orbitStateAfter(posGlobal, fast, 10.0);
    EXPECT_VEC_NEAR(later.posGlobal, posGlobal + fast * 10.0, 0.0);
    EXPECT_VEC_NEAR(later.velGlobal, fast, 0.0);
}
