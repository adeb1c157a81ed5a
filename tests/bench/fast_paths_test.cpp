// The structures that make the host's per-call work independent of the number of vessels
// answer as the plain searches they replaced: the host's handle check (a set of records
// rather than a look through every vessel) and the superstructure's centre of gravity
// (over the member list kept with the vessel rather than a walk per call), to the last bit.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/oapi.h"
#include "sim/core/host.h"
#include "sim/physics/superstructure.h"
#include "tests/support/test_tree.h"
#include "tests/support/vector_expect.h"

namespace {

// A vessel class described by its configuration: 1 t, three ports.
constexpr const char* kLinkClass =
    "Mass = 1000\nSize = 1\nInertia = 1 1 1\n"
    "BEGIN_DOCKLIST\n0 0 1  0 0 1  0 1 0\n0 0 -1  0 0 -1  0 1 0\n1 0 0  1 0 0  0 1 0\nEND_DOCKLIST\n";

OBJHANDLE g_refusedHandle = nullptr;  // the handle given to an ovcInit that failed

VESSEL* refuseInit(OBJHANDLE vessel, int)
{
    g_refusedHandle = vessel;
    return nullptr;
}
void noExit(VESSEL*) {}

TEST(HandleCheck, AVesselIsOneFromCreationToDestruction)
{
    testing_support::ScratchTree tree;
    tree.write("Config/Vessels/Link.cfg", kLinkClass);
    sim::Host other(tree.path());
    sim::VesselRecord& foreign = other.createVessel("Foreign", "Link");
    sim::Host host(tree.path());  // current from here on
    std::vector<OBJHANDLE> kept;
    for (const char* name : {"A", "B", "C", "D"})
        kept.push_back(host.createVessel(name, "Link").handle());
    host.destroyVessel(sim::recordOf(kept[1]));  // from the middle
    host.destroyVessel(sim::recordOf(kept[3]));  // the last
    const sim::Host::EntryPoints refusing{&refuseInit, &noExit};
    EXPECT_THROW(host.createVessel("Refused", "Link", refusing), std::exception);
    ASSERT_NE(g_refusedHandle, nullptr);
    const bool refusedIsVessel = host.isVessel(g_refusedHandle);  // before anything reuses its memory

    int notAVessel = 0;
    struct Case {
        const char* name;
        OBJHANDLE handle;
        bool isVessel;
    };
    const Case cases[] = {
        {"first, kept", kept[0], true},
        {"destroyed from the middle", kept[1], false},
        {"kept after it", kept[2], true},
        {"destroyed last", kept[3], false},
        {"of another host", foreign.handle(), false},
        {"null", nullptr, false},
        {"any other address", &notAVessel, false},
    };
    EXPECT_FALSE(refusedIsVessel) << "a vessel whose ovcInit failed";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(host.isVessel(c.handle), c.isVessel);
        VESSEL* iface = oapiGetVesselInterface(c.handle);
        EXPECT_EQ(iface != nullptr, c.isVessel);
        if (c.isVessel) {
            EXPECT_EQ(iface, sim::recordOf(c.handle).iface);
        }
    }
    EXPECT_EQ(host.vesselCount(), 2u);
}

// The centre of gravity from its definition, the mass-weighted mean of the members'
// places over the members sim::superstructureOf lists, in the vessel's frame [m].
bool cgByDefinition(sim::VesselRecord& v, VECTOR3& cgBody)
{
    const auto members = sim::superstructureOf(v);
    double total = 0.0;  // [kg]
    VECTOR3 weighted{0.0, 0.0, 0.0};  // [kg m]
    for (const sim::VesselRecord* m : members) {
        total += m->mass();
        weighted += m->mass() * m->state().posGlobal;
    }
    if (members.size() < 2 || total <= 0.0) {
        cgBody = {0.0, 0.0, 0.0};
        return false;
    }
    cgBody = v.state().rotBodyToGlobal.tmul(weighted / total - v.state().posGlobal);
    return true;
}

struct ShapeCase {
    const char* name;
    int vessels;
    bool star;  // vessel 0 holds vessels 1 and 2, which hold the rest as chains; else one chain
};

// The interface answers with the host's one centre of gravity of the docked whole, bit for
// bit, found in constant time however large the whole; and that is the definition's.
TEST(SuperstructureCG, TheHostsBodyBitForBitAndTheDefinitionsPlace)
{
    const ShapeCase cases[] = {
        {"free", 1, false},
        {"pair", 2, false},
        {"chain of 3", 3, false},
        {"star of 7", 7, true},
        {"chain of 32, as many as fit on the stack", 32, false},
        {"chain of 33, one more", 33, false},
        {"star of 45", 45, true},
    };
    testing_support::ScratchTree tree;
    tree.write("Config/Vessels/Link.cfg", kLinkClass);
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Host host(tree.path());
        std::vector<sim::VesselRecord*> v;
        for (int i = 0; i < c.vessels; ++i) {
            sim::VesselRecord& r = host.createVessel("L" + std::to_string(i), "Link");
            // Masses and places that make the order of the sums show in their last bits.
            r.setEmptyMass(1000.0 + 37.3 * i * i);
            r.changeState().posGlobal = {7.0e6 + 1.3 * i, -2.1 * i + 0.7 * (i % 3), 0.45 * i * i};
            r.changeState().rotBodyToGlobal = sim::rotationFromAngles({0.1 * i, -0.2, 0.3 + 0.01 * i});
            v.push_back(&r);
        }
        const auto join = [](sim::VesselRecord& a, int pa, sim::VesselRecord& b, int pb) {
            sim::linkPorts(*a.docks[static_cast<std::size_t>(pa)], *b.docks[static_cast<std::size_t>(pb)]);
        };
        for (int i = 1; i < c.vessels; ++i) {
            if (c.star && i <= 2)
                join(*v[0], i == 1 ? 0 : 2, *v[static_cast<std::size_t>(i)], 1);  // the hub's ports 0 and 2
            else if (c.star)
                join(*v[static_cast<std::size_t>(i - 2)], i <= 4 ? 2 : 0, *v[static_cast<std::size_t>(i)], 1);
            else
                join(*v[static_cast<std::size_t>(i - 1)], 0, *v[static_cast<std::size_t>(i)], 1);
        }
        for (sim::VesselRecord* from : {v.front(), v[v.size() / 2], v.back()}) {
            VECTOR3 defined{}, got{1.0, 2.0, 3.0};
            const bool docked = cgByDefinition(*from, defined);
            EXPECT_EQ(from->iface->GetSuperstructureCG(got), docked) << from->name();
            const sim::Body& body = host.bodyOf(*from);
            const VECTOR3 expected = docked ? from->state().rotBodyToGlobal.tmul(body.cgPosGlobal - from->state().posGlobal)
                                            : VECTOR3{0.0, 0.0, 0.0};
            EXPECT_EQ(got.x, expected.x) << from->name();
            EXPECT_EQ(got.y, expected.y) << from->name();
            EXPECT_EQ(got.z, expected.z) << from->name();
            // The sums in another order differ in their last bits only: places of 7e6 m
            // carry about 1e-9 m of rounding each.
            EXPECT_VEC_NEAR(got, defined, 1e-6) << from->name();
        }
    }
}

}  // namespace
