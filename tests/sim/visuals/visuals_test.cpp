// Visuals: mesh copies per visual, creation and destruction on request and by camera
// range, and mesh files that cannot be read; in a host, and alone with their inputs given.

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/host.h"
#include "sim/core/host.h"
#include "sim/records/vessel_record.h"
#include "sim/visuals/visuals.h"
#include "tests/support/test_tree.h"

namespace {

// What the probe vessel declares, and what it heard; set and read by the test.
struct Probe {
    // Mesh names that the next vessel built by make() adds in clbkSetClassCaps, in order, so mesh
    // index i is the i-th name.
    std::vector<std::string> meshes;
    double size = 10.0;             // [m]
    double visibilityLimit = 0.01;  // range 1000 m
    std::vector<std::string> events;
    // Handle from the latest clbkVisualCreated; tests read it right after create() to reach that
    // visual's meshes.
    VISHANDLE lastVisual = nullptr;
    bool meshAtDestroy = false;  // mesh 0 still readable in clbkVisualDestroyed
};
// Shared by the fixture and the module callbacks, which reach no test object; each VisualsTest
// constructor resets it.
Probe probe;

class ProbeVessel final : public VESSEL2 {
public:
    using VESSEL2::VESSEL2;
    // Runs while the host creates the vessel and reads probe then, so make() must fill
    // probe.meshes before createVessel.
    void clbkSetClassCaps(FILEHANDLE) override
    {
        for (const auto& m : probe.meshes)
            AddMesh(m.c_str());
        SetSize(probe.size);
        SetVisibilityLimit(probe.visibilityLimit);
    }
    // Logs "<name> created <refcount>" so a test can compare the whole callback sequence at once.
    void clbkVisualCreated(VISHANDLE visual, int refcount) override
    {
        probe.events.push_back(std::string(GetName()) + " created " + std::to_string(refcount));
        probe.lastVisual = visual;
    }
    void clbkVisualDestroyed(VISHANDLE visual, int refcount) override
    {
        probe.events.push_back(std::string(GetName()) + " destroyed " + std::to_string(refcount));
        // Destruction tests expect mesh 0 still to be reachable through the visual being torn
        // down.
        probe.meshAtDestroy = GetMesh(visual, 0) != nullptr;
    }
};

// Factory pair handed to createVessel; exit logs before deleting, so a test can see it comes after
// the visual's destruction.
VESSEL* probeInit(OBJHANDLE h, int fm)
{
    return new ProbeVessel(h, fm);
}
void probeExit(VESSEL* v)
{
    probe.events.push_back(std::string(v->GetName()) + " exit");
    delete static_cast<ProbeVessel*>(v);
}

// Two materials: red-ish and blue-ish.
const char* const kBoxMesh =
    "MSHX1\nGROUPS 1\nMATERIAL 1\nGEOM 3 1\n0 0 0\n1 0 0\n0 1 0\n0 1 2\n"
    "MATERIALS 2\nred\nblue\n"
    "MATERIAL red\n0.8 0.1 0.1 1\n0.4 0 0 1\n0.2 0.2 0.2 1 7\n0 0 0 1\n"
    "MATERIAL blue\n0.1 0.1 0.8 1\n0 0 0.4 1\n0.2 0.2 0.2 1 9\n0 0 0 1\n"
    "TEXTURES 0\n";

class VisualsTest : public ::testing::Test {
protected:
    // host is built from tree.path(); this works because tree is declared before host and members
    // are built in declaration order.
    VisualsTest() : host(tree.path())
    {
        // Clears events and handles left by an earlier test.
        probe = Probe{};
        // Both files hold the same two-material mesh, one of them reached through a subfolder
        // name.
        tree.write("Meshes/box.msh", kBoxMesh);
        tree.write("Meshes/sub/panel.msh", kBoxMesh);
    }
    sim::VesselRecord& make(const std::string& name, std::vector<std::string> meshes)
    {
        probe.meshes = std::move(meshes);
        return host.createVessel(name, "Probe", {&probeInit, &probeExit});
    }

    testing_support::ScratchTree tree;
    sim::Host host;
};

// Compares bytes, so every colour and the power must match.
bool sameMaterial(const MATERIAL& a, const MATERIAL& b)
{
    return std::memcmp(&a, &b, sizeof(MATERIAL)) == 0;
}

}  // namespace

TEST_F(VisualsTest, EachVisualHoldsItsOwnCopyOfEveryMesh)
{
    sim::VesselRecord& a = make("A", {"box", "sub/panel"});
    sim::VesselRecord& b = make("B", {"box"});
    // create is true only when it makes a visual; the second call for A is false and fires no
    // callback, as the two logged events show.
    ASSERT_TRUE(host.visuals().create(a));
    VISHANDLE va = probe.lastVisual;
    ASSERT_TRUE(host.visuals().create(b));
    VISHANDLE vb = probe.lastVisual;
    EXPECT_FALSE(host.visuals().create(a)) << "one visual per vessel";
    EXPECT_EQ(probe.events, (std::vector<std::string>{"A created 1", "B created 1"}));

    MESHHANDLE a0 = a.iface->GetMesh(va, 0);
    MESHHANDLE a1 = a.iface->GetMesh(va, 1);
    MESHHANDLE b0 = b.iface->GetMesh(vb, 0);
    ASSERT_TRUE(a0 && a1 && b0);
    EXPECT_NE(a0, b0);
    // Index 2 is past A's two meshes.
    EXPECT_EQ(a.iface->GetMesh(va, 2), nullptr);
    EXPECT_EQ(a.iface->GetMesh(vb, 0), nullptr) << "another vessel's visual";
    EXPECT_EQ(sim::partOf<VisualMesh>(a1)->materials.size(), 2u);
    // Material index 2 is past the file's two materials.
    EXPECT_EQ(oapiMeshMaterial(a0, 2), nullptr);

    // A module's write reaches only its own visual's copy, at a stable address.
    MATERIAL* red = oapiMeshMaterial(a0, 0);
    ASSERT_NE(red, nullptr);
    // Red's emissive in the file is 0 0 0 1.
    red->emissive = {1, 1, 1, 1};
    EXPECT_EQ(oapiMeshMaterial(a0, 0), red);
    const HostMesh* box = host.visuals().meshTemplate("box");
    ASSERT_NE(box, nullptr);
    // The file's template keeps r = 0 after the write to A's copy.
    EXPECT_EQ(box->materials[0].emissive.r, 0.0f);
    EXPECT_TRUE(sameMaterial(*oapiMeshMaterial(b0, 0), box->materials[0]));
    // Power is the fifth number of a material's third line: blue's is 9, red's 7.
    EXPECT_EQ(oapiMeshMaterial(b0, 1)->power, 9.0f);

    // destroy answers true once; the second call finds no visual.
    ASSERT_TRUE(host.visuals().destroy(a));
    EXPECT_FALSE(host.visuals().destroy(a));
    EXPECT_EQ(probe.events.back(), "A destroyed 1");
    // Stale handles lead nowhere.
    EXPECT_EQ(a.iface->GetMesh(va, 0), nullptr);
    // A material lookup through A's old mesh gives null, while B's mesh is untouched.
    EXPECT_EQ(oapiMeshMaterial(a0, 0), nullptr);
    EXPECT_NE(oapiMeshMaterial(b0, 0), nullptr);

    // A new visual starts again from the file's materials.
    ASSERT_TRUE(host.visuals().create(a));
    // The recreated visual's copy matches the template again, so the earlier emissive write did
    // not survive.
    EXPECT_TRUE(sameMaterial(*oapiMeshMaterial(a.iface->GetMesh(probe.lastVisual, 0), 0), box->materials[0]));
}

// A mesh file is read once, however many vessels use it and under whatever name leads to
// it (another spelling, a link); the visuals share its geometry and each holds only its own
// materials.
TEST_F(VisualsTest, AMeshFileIsReadOnceAndSharedByEveryVisual)
{
    // A relative symlink, resolved from Meshes, so link.msh leads to box.msh.
    std::filesystem::create_symlink("box.msh", tree.path() / "Meshes" / "link.msh");
    sim::VesselRecord& a = make("A", {"box"});
    // If box.msh were read again, B's names would produce warnings or a different template.
    tree.write("Meshes/box.msh", "not a mesh any more");  // read already: never read again
    // Three spellings that all lead to the same file.
    sim::VesselRecord& b = make("B", {"./box", "link", ".//box"});
    const HostMesh* box = host.visuals().meshTemplate("box");
    ASSERT_NE(box, nullptr);
    for (const char* name : {"./box", "link", ".//box"})
        EXPECT_EQ(host.visuals().meshTemplate(name), box) << name;
    EXPECT_TRUE(host.warnings().empty()) << host.warnings().front();

    ASSERT_TRUE(host.visuals().create(a));
    VISHANDLE va = probe.lastVisual;
    ASSERT_TRUE(host.visuals().create(b));
    VISHANDLE vb = probe.lastVisual;
    const VisualMesh* a0 = sim::partOf<VisualMesh>(a.iface->GetMesh(va, 0));
    std::vector<const VisualMesh*> bs;
    // B's three meshes, all from box.msh.
    for (UINT i = 0; i < 3; ++i)
        bs.push_back(sim::partOf<VisualMesh>(b.iface->GetMesh(vb, i)));
    EXPECT_EQ(a0->file.get(), box);
    for (const VisualMesh* m : bs) {
        EXPECT_EQ(m->file.get(), box);
        EXPECT_NE(m->materials.data(), a0->materials.data()) << "each visual's own materials";
    }
    // A module's change stays in its visual's mesh: not in the file's, not in another's.
    oapiMeshMaterial(b.iface->GetMesh(vb, 1), 1)->power = 99.0f;
    EXPECT_EQ(box->materials[1].power, 9.0f);
    EXPECT_EQ(a0->materials[1].power, 9.0f);
    EXPECT_EQ(bs[0]->materials[1].power, 9.0f);
    EXPECT_EQ(bs[1]->materials[1].power, 99.0f);
}

TEST_F(VisualsTest, CameraRangeCreatesAndDestroysTheVisualTwice)
{
    sim::VesselRecord& v = make("V", {"box"});
    const VECTOR3 at{100.0, -50.0, 20.0};
    v.changeState().posGlobal = at;
    // 10 / 0.01 = 1000 m.
    ASSERT_DOUBLE_EQ(sim::Visuals::visualRange(v), 1000.0);  // size 10 m / limit 0.01
    struct Stage {
        double distance;  // camera from the vessel, along +y [m]
        bool shown;
    };
    // A visual is created within 1000 m and destroyed only beyond 1100 m. So 1090 keeps it, 1101
    // removes it, and 1050 does not bring it back because none exists; events then hold two create
    // and destroy pairs.
    const Stage stages[] = {
        {2000.0, false}, {999.0, true}, {1090.0, true},  // within the 10 % margin: kept
        {1101.0, false}, {1050.0, false},                // outside the range: not created
        {0.0, true}, {5000.0, false},
    };
    for (const Stage& s : stages) {
        // Only y changes, so the distance is exactly s.distance.
        host.camera().place(at + VECTOR3{0.0, s.distance, 0.0});
        host.step(0.01);
        EXPECT_EQ(host.visuals().visualOf(v) != nullptr, s.shown) << "camera at " << s.distance << " m";
    }
    EXPECT_EQ(probe.events, (std::vector<std::string>{"V created 1", "V destroyed 1", "V created 1", "V destroyed 1"}));

    // Switched off, even a camera on the vessel creates nothing.
    host.visuals().setAutomatic(false);
    host.camera().place(at);
    host.step(0.01);
    EXPECT_EQ(host.visuals().count(), 0u) << "no automatic visuals when switched off";
}

TEST_F(VisualsTest, RangeFollowsSizeAndVisibilityLimit)
{
    struct Case {
        double size, limit, range;
    };
    // 60112.12 / 0.05 = 1202242.4; with limit 0, 2 / 1e-3 = 2000; a negative size gives 0.
    const Case cases[] = {
        {60112.12, 0.05, 1202242.4},  // the tether
        {2.0, 0.0, 2000.0},           // no limit set: the host's 1e-3
        {-1.0, 0.01, 0.0},
    };
    for (const Case& c : cases) {
        // A bare record, never given to the host, since visualRange is static.
        sim::VesselRecord record("r", "R");
        record.size = c.size;
        record.visibilityLimit = c.limit;
        EXPECT_NEAR(sim::Visuals::visualRange(record), c.range, 1e-6) << c.size << " / " << c.limit;
    }
}

TEST_F(VisualsTest, UnreadableMeshesAreWarningsAndLeaveHoles)
{
    tree.write("Meshes/bad.msh", "MSHX1\nGROUPS 1\nMATERIAL 1\nGEOM 3 1\n0 0\n");
    // Written at the tree root, outside Meshes.
    tree.write("escape.msh", kBoxMesh);  // what "../escape" would reach
    sim::VesselRecord& v = make("V", {"bad", "box", "missing", "../escape"});
    const auto& w = host.warnings();
    // box loads, so only bad, missing and ../escape warn, in mesh order.
    ASSERT_EQ(w.size(), 3u);
    EXPECT_NE(w[0].find("bad.msh:5: a vertex line holds 3, 5, 6 or 8 numbers"), std::string::npos) << w[0];
    EXPECT_NE(w[1].find("missing.msh: cannot read the mesh file: No such file or directory"), std::string::npos) << w[1];
    EXPECT_NE(w[2].find("mesh name '../escape' does not name a file below this folder"), std::string::npos) << w[2];

    ASSERT_TRUE(host.visuals().create(v));
    // Failed meshes leave empty slots, so box keeps index 1.
    EXPECT_EQ(v.iface->GetMesh(probe.lastVisual, 0), nullptr);
    EXPECT_NE(v.iface->GetMesh(probe.lastVisual, 1), nullptr);
    EXPECT_EQ(v.iface->GetMesh(probe.lastVisual, 2), nullptr);
    EXPECT_EQ(v.iface->GetMesh(probe.lastVisual, 3), nullptr);

    // W names the same failed files; they warn only once.
    make("W", {"bad", "missing"});
    EXPECT_EQ(host.warnings().size(), 3u) << "each file is reported once";
}

TEST_F(VisualsTest, DestroyingAVesselDestroysItsVisualBeforeTheModuleExits)
{
    sim::VesselRecord& a = make("A", {"box"});
    make("B", {"box"});
    host.visuals().create(a);
    // The events must show the visual destroyed before the module's exit.
    host.destroyVessel(a);
    EXPECT_EQ(probe.events, (std::vector<std::string>{"A created 1", "A destroyed 1", "A exit"}));
    EXPECT_TRUE(probe.meshAtDestroy) << "the module can still restore its materials";
    EXPECT_EQ(host.visuals().count(), 0u);
}

TEST(VisualsWithoutAHost, ReadTheFolderGivenWarnTheSinkGivenAndMeasureFromTheCameraGiven)
{
    testing_support::ScratchTree tree;
    tree.write("Parts/box.msh", kBoxMesh);
    std::vector<std::string> warnings;
    // Names resolve below Parts, and warnings go to the lambda instead of a host.
    sim::Visuals visuals(tree.path() / "Parts", [&](std::string text) { warnings.push_back(std::move(text)); });
    EXPECT_NE(visuals.meshTemplate("box"), nullptr);
    EXPECT_EQ(visuals.meshTemplate("missing"), nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Parts/missing.msh: cannot read the mesh file"), std::string::npos) << warnings[0];

    // Two vessels without a module, each in view within 1000 m (size 10 m / limit 0.01).
    std::vector<std::unique_ptr<sim::VesselRecord>> vessels;
    for (const char* name : {"near", "far"}) {
        auto& v = *vessels.emplace_back(std::make_unique<sim::VesselRecord>(name, "R"));
        v.size = 10.0;
        v.visibilityLimit = 0.01;
        v.meshes.push_back({"box"});
    }
    vessels[1]->changeState().posGlobal = {5000.0, 0.0, 0.0};
    // Camera 100 m from near; far is about 5001 m away, out of range.
    visuals.updateRange(vessels, {0.0, 0.0, 100.0});
    EXPECT_NE(visuals.visualOf(*vessels[0]), nullptr);
    EXPECT_EQ(visuals.visualOf(*vessels[1]), nullptr);
    // far is now 999 m away and is created; near is about 5099 m away, beyond 1100 m, and is
    // destroyed.
    visuals.updateRange(vessels, {5000.0, 0.0, 999.0});
    EXPECT_EQ(visuals.visualOf(*vessels[0]), nullptr);
    ASSERT_NE(visuals.visualOf(*vessels[1]), nullptr);
    EXPECT_NE(visuals.visualOf(*vessels[1])->meshes.at(0), nullptr);
    EXPECT_EQ(visuals.count(), 1u);
}
