// The web view's visuals: a frame says which meshes a vessel's visual has and the materials
// it holds now (the lamps the module lit among them); a mesh's geometry comes once, from
// GET /api/mesh.

#include <algorithm>

#include <gtest/gtest.h>

#include "tests/app/web/web_fixture.h"

using nlohmann::json;

namespace {

const json& tetherIn(const json& frame)
{
    for (const json& v : frame["vessels"]) {
        if (v["name"] == "Veskar1")
            return v;
    }
    throw std::runtime_error("no Veskar1 in the frame");
}

void step(WebView& view)
{
    view.runner.withSession([](app::live::Session& s) {
        s.setPaused(false);
        s.advance(0.1);
        s.setPaused(true);
        return 0;
    });
}

// The number of lit materials of the visual in a frame: glowing, a colour's channel
// emitted at half or more (the mesh files' own emission is faint).
int litMaterials(const json& visual)
{
    int n = 0;
    for (const json& mesh : visual["meshes"]) {
        for (const json& m : mesh["materials"])
            n += std::max({m["emissive"][0].get<double>(), m["emissive"][1].get<double>(), m["emissive"][2].get<double>()}) >= 0.5 ? 1 : 0;
    }
    return n;
}

}  // namespace

TEST(WebVisual, AFrameNamesTheVisualsMeshesAndCarriesTheMaterialsTheModuleSet)
{
    WebView view(true);
    step(view);
    const json f = view.state();
    EXPECT_EQ(f["earth"]["radius"], 6371.0e3);
    EXPECT_EQ(f["earth"]["mu"], 3.986004418e14);
    const json& visual = tetherIn(f)["visual"];
    ASSERT_TRUE(visual.is_object()) << tetherIn(f).dump();
    ASSERT_EQ(visual["meshes"].size(), 4U);
    std::size_t changed = 0;
    view.runner.withSession([&](app::live::Session& s) {
        const sim::VesselRecord& v = *s.host().findVessel("Veskar1");
        const HostVisual& hv = *s.host().visuals().visualOf(v);
        for (std::size_t i = 0; i < 4; ++i) {
            const json& mesh = visual["meshes"][i];
            EXPECT_EQ(mesh["name"], hv.meshes[i]->file->name);
            EXPECT_EQ(mesh["offset"][2].get<double>(), v.meshes[i].offset.z);
            // Only the materials the module changed: as the visual holds them, unlike the file's.
            for (const json& m : mesh["materials"]) {
                const std::size_t k = m["material"].get<std::size_t>() - 1;
                if (k >= hv.meshes[i]->materials.size()) {
                    ADD_FAILURE() << "no material " << k + 1 << " in mesh " << i;
                    continue;
                }
                const MATERIAL& now = hv.meshes[i]->materials[k];
                EXPECT_EQ(m["emissive"][1].get<double>(), now.emissive.g);
                EXPECT_EQ(m["diffuse"][3].get<double>(), now.diffuse.a);
                EXPECT_NE(now.emissive.r + now.emissive.g + now.emissive.b,
                          hv.meshes[i]->file->materials[k].emissive.r + hv.meshes[i]->file->materials[k].emissive.g +
                              hv.meshes[i]->file->materials[k].emissive.b);
                ++changed;
            }
        }
        return 0;
    });
    EXPECT_EQ(changed, 8U);  // the lamps: white, red and green on the catcher and the end masses, white on each cable
    EXPECT_EQ(litMaterials(visual), 8);
    // The L key: the lamps go dark in the next frame (the file's materials again, so none
    // is listed), and light again.
    ASSERT_EQ(view.act({{"type", "key"}, {"key", 0x26}}), 200);
    step(view);
    EXPECT_EQ(litMaterials(tetherIn(view.state())["visual"]), 0);
    EXPECT_EQ(tetherIn(view.state())["visual"]["meshes"][0]["materials"], json::array());
    ASSERT_EQ(view.act({{"type", "key"}, {"key", 0x26}}), 200);
    step(view);
    EXPECT_EQ(litMaterials(tetherIn(view.state())["visual"]), 8);
}

TEST(WebVisual, AMeshsGeometryComesByItsNameAndOnlyWhileAVisualHoldsIt)
{
    WebView view(true);
    step(view);
    const std::string name = tetherIn(view.state())["visual"]["meshes"][0]["name"];
    const auto res = view.client.Get("/api/mesh?name=" + name);
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
    const json mesh = json::parse(res->body);
    EXPECT_EQ(mesh["name"], name);
    view.runner.withSession([&](app::live::Session& s) {
        const HostMesh& file = *s.host().visuals().visualOf(*s.host().findVessel("Veskar1"))->meshes[0]->file;
        EXPECT_EQ(mesh["groups"].size(), file.groups.size());
        EXPECT_EQ(mesh["materials"].size(), file.materials.size());
        if (!file.materials.empty() && mesh["materials"].size() == file.materials.size()) {
            EXPECT_EQ(mesh["materials"].back()["diffuse"][0].get<double>(), file.materials.back().diffuse.r);
        }
        const MeshGroup& g = file.groups.front();
        const json& jg = mesh["groups"][0];
        EXPECT_EQ(jg["material"], g.material);
        EXPECT_EQ(jg["positions"].size(), 3 * g.vertices.size());
        EXPECT_EQ(jg["indices"].size(), 3 * g.triangles.size());
        EXPECT_EQ(jg["positions"][5].get<double>(), g.vertices[1].pos[2]);
        EXPECT_EQ(jg["indices"][4], g.triangles[1][1]);
        // NONORMAL groups carry none; the page computes them.
        EXPECT_EQ(jg["normals"].size(), g.noNormals ? 0U : jg["positions"].size());
        return 0;
    });
    // Frames carry no geometry.
    EXPECT_EQ(view.client.Get("/api/state")->body.find("positions"), std::string::npos);

    const auto unknown = view.client.Get("/api/mesh?name=nothing-of-that-name");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
    const auto unnamed = view.client.Get("/api/mesh");
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(unnamed->status, 400);
    httplib::Client stranger("127.0.0.1", view.server.port());
    const auto refused = stranger.Get("/api/mesh?name=" + name);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 401);

    // Once the camera is far enough for the visual to go, its meshes are not served.
    ASSERT_EQ(view.act({{"type", "camera"}, {"offset", {0.0, 0.0, 1e11}}}), 200);
    step(view);
    EXPECT_TRUE(tetherIn(view.state())["visual"].is_null());
    EXPECT_EQ(view.client.Get("/api/mesh?name=" + name)->status, 404);
}
