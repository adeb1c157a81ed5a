// The host's bodies: each free vessel and docked whole once, listed as the superstructure
// walk lists them over the host's vessels, through every join and separation, and measured
// afresh after every change of a member's state or mass and after every step.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sim/core/host.h"
#include "sim/physics/composite.h"
#include "sim/physics/superstructure.h"
#include "tests/support/test_tree.h"
#include "tests/support/vector_expect.h"

namespace {

class BodyListTest : public ::testing::Test {
protected:
    BodyListTest()
    {
        // Three ports each, a tank of 100 kg.
        tree.write("Config/Vessels/Node.cfg", "Mass = 1000\nSize = 1\nInertia = 1 2 3\nMaxFuel = 100\n"
                                              "BEGIN_DOCKLIST\n0 0 1  0 0 1  0 1 0\n0 0 -1  0 0 -1  0 1 0\n"
                                              "1 0 0  1 0 0  0 1 0\nEND_DOCKLIST\n");
        host = std::make_unique<sim::Host>(tree.path());
        for (int i = 0; i < 6; ++i) {
            sim::VesselRecord& v = host->createVessel("V" + std::to_string(i), "Node");
            sim::KinematicState& s = v.changeState();
            s.posGlobal = {7.0e6 + 10.0 * i, 5.0 * i * i, 0.0};
            s.velGlobal = {0.1 * i, 7.5e3, 0.0};
            s.omegaBody = {0.0, 0.0, 0.01 * i};
            vessels.push_back(&v);
        }
    }

    void join(int a, int portA, int b, int portB)
    {
        sim::linkPorts(*vessels[a]->docks[portA], *vessels[b]->docks[portB]);
    }

    // Each body of the host against a fresh walk over its vessels and a fresh composite.
    void expectFresh(const char* when)
    {
        SCOPED_TRACE(when);
        sim::SuperstructureWalk walk;
        std::size_t n = 0;
        const auto bodies = host->bodies();
        for (std::size_t i = 0; i < host->vesselCount(); ++i) {
            const std::vector<sim::VesselRecord*>& members = walk.from(*host->vesselAt(i));
            if (members.empty())
                continue;
            ASSERT_LT(n, bodies.size());
            const sim::Body& b = bodies[n++];
            EXPECT_EQ(std::vector<sim::VesselRecord*>(b.members.begin(), b.members.end()), members);
            for (const sim::VesselRecord* m : members)
                EXPECT_EQ(&host->bodyOf(*m), &b) << m->name();
            // A lone vessel's own figures; a docked whole's sums, as a composite makes them.
            sim::Composite whole;
            whole.build(members);
            const sim::VesselRecord& alone = *members.front();
            const bool docked = members.size() > 1;
            const VECTOR3 cgPosGlobal = docked ? whole.cgPosGlobal : alone.state().posGlobal;  // [m]
            const VECTOR3 cgVelGlobal = docked ? whole.cgVelGlobal : alone.state().velGlobal;  // [m/s]
            EXPECT_EQ(b.mass, docked ? whole.mass : alone.mass());
            EXPECT_VEC_NEAR(b.cgPosGlobal, cgPosGlobal, 0.0);
            EXPECT_VEC_NEAR(b.cgVelGlobal, cgVelGlobal, 0.0);
            const VECTOR3 omegaGlobal = alone.state().rotBodyToGlobal * alone.state().omegaBody;  // the root's [rad/s]
            EXPECT_VEC_NEAR(b.omegaGlobal, omegaGlobal, 0.0);
            const sim::Orbit o = sim::orbitThrough(cgPosGlobal, cgVelGlobal);
            EXPECT_EQ(b.orbit().periapsisAltitude, o.periapsisAltitude);
            EXPECT_EQ(b.orbit().eccentricity, o.eccentricity);
        }
        EXPECT_EQ(n, bodies.size());
    }

    testing_support::ScratchTree tree;
    std::unique_ptr<sim::Host> host;
    std::vector<sim::VesselRecord*> vessels;
};

}  // namespace

// Joins and separations anywhere (a member joining through another member, a vessel
// leaving for good) are followed, and a list with no link changed is not listed afresh.
TEST_F(BodyListTest, FollowsEveryJoinAndSeparation)
{
    expectFresh("all free");
    join(0, 0, 1, 1);
    expectFresh("V0-V1");
    const auto listed = host->bodies();
    EXPECT_EQ(host->bodies().data(), listed.data()) << "listed afresh with no change";
    EXPECT_EQ(host->bodies()[0].members.data(), listed[0].members.data());
    join(1, 0, 2, 0);  // V2 joins through V1: V0's body grows without a port of V0 changing
    join(4, 0, 5, 0);
    expectFresh("V0-V1-V2, V4-V5");
    sim::unlinkPort(*vessels[1]->docks[0]);  // V1-V2 apart
    expectFresh("V2 separated");
    join(2, 1, 0, 2);  // V2 back, now through V0
    expectFresh("V2 through V0");
    host->destroyVessel(*vessels[1]);  // its ports are separated as it goes
    expectFresh("V1 gone");
    host->createVessel("V6", "Node").changeState() = {{7.1e6, 0, 0}, {0, 7.4e3, 0}, sim::Mat3::identity(), {}};
    expectFresh("V6 made");
}

// A member's state, mass or moments set between steps is measured at the next asking,
// and every step leaves the bodies measured from the states it wrote.
TEST_F(BodyListTest, MeasuredAfreshAfterEveryChangeAndStep)
{
    join(0, 0, 1, 1);
    join(1, 0, 2, 0);
    expectFresh("docked");
    vessels[2]->changeState().posGlobal.y += 50.0;
    expectFresh("a member moved");
    vessels[1]->propellants[0]->setMass(10.0);
    expectFresh("a tank drained");
    vessels[3]->setEmptyMass(5000.0);
    expectFresh("a free vessel heavier");
    vessels[3]->changeState().velGlobal.y += 100.0;  // its orbit asked for above, now another
    expectFresh("a free vessel pushed");
    host->step(1.0);
    expectFresh("after a step");
    host->step(1.0);
    expectFresh("after another step");
}
