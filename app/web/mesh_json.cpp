/*
 * Turns vessels' visuals into JSON for the web view in two parts. visualJson, part of each frame,
 * gives every mesh's file name, offset and only the materials that differ from the file. meshJson
 * gives a mesh file's full geometry and materials by name. A client can therefore fetch each mesh
 * once and apply the per-frame material changes to it.
 */
#include "app/web/mesh_json.h"

#include "app/shared/display_text.h"
#include "app/web/json_numbers.h"

namespace app::web {

namespace {

using nlohmann::json;

json colour(const COLOUR4& c)
{
    return json::array({jsonNumber(c.r), jsonNumber(c.g), jsonNumber(c.b), jsonNumber(c.a)});
}

json materialJson(const MATERIAL& m)
{
    return {{"diffuse", colour(m.diffuse)}, {"emissive", colour(m.emissive)}};
}

bool sameColour(const COLOUR4& a, const COLOUR4& b)
{
    // Exact comparison. A NaN component never compares equal, so such a material is always sent.
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The materials of the visual's mesh that differ from the file's (those a module changed),
// each with its number from 1.
json changedMaterials(const VisualMesh& mesh)
{
    json changed = json::array();
    for (std::size_t i = 0; i < mesh.materials.size(); ++i) {
        const MATERIAL& now = mesh.materials[i];
        // A material past the end of the file's list has nothing to compare with and always counts
        // as changed.
        const MATERIAL* file = i < mesh.file->materials.size() ? &mesh.file->materials[i] : nullptr;
        if (file && sameColour(now.diffuse, file->diffuse) && sameColour(now.emissive, file->emissive))
            continue;
        json m = materialJson(now);
        m["material"] = i + 1;
        changed.push_back(std::move(m));
    }
    return changed;
}

json groupJson(const MeshGroup& g)
{
    json positions = json::array();
    json normals = json::array();
    // Normals are sent only when the group does not flag noNormals and every vertex has a non-zero
    // normal. One zero normal empties the whole list.
    bool hasNormals = !g.noNormals;
    for (const MeshVertex& v : g.vertices) {
        positions.insert(positions.end(), {jsonNumber(v.pos[0]), jsonNumber(v.pos[1]), jsonNumber(v.pos[2])});
        hasNormals = hasNormals && (v.normal[0] != 0.0f || v.normal[1] != 0.0f || v.normal[2] != 0.0f);
    }
    if (hasNormals) {
        for (const MeshVertex& v : g.vertices)
            normals.insert(normals.end(), {jsonNumber(v.normal[0]), jsonNumber(v.normal[1]), jsonNumber(v.normal[2])});
    }
    json indices = json::array();
    for (const auto& t : g.triangles)
        indices.insert(indices.end(), {t[0], t[1], t[2]});
    return {{"material", g.material}, {"positions", std::move(positions)}, {"normals", std::move(normals)},
            {"indices", std::move(indices)}};
}

}  // namespace

json visualJson(sim::Host& host, const sim::VesselRecord& vessel)
{
    const HostVisual* visual = host.visuals().visualOf(vessel);
    if (!visual)
        return nullptr;
    json meshes = json::array();
    for (std::size_t i = 0; i < visual->meshes.size(); ++i) {
        const VisualMesh* mesh = visual->meshes[i].get();
        // A null keeps the list aligned with the vessel's mesh indices when a mesh or its file is
        // missing.
        if (!mesh || !mesh->file || i >= vessel.meshes.size()) {
            meshes.push_back(nullptr);
            continue;
        }
        const VECTOR3& at = vessel.meshes[i].offset;
        meshes.push_back({{"name", utf8Text(mesh->file->name)},
                          {"offset", json::array({jsonNumber(at.x), jsonNumber(at.y), jsonNumber(at.z)})},
                          {"materials", changedMaterials(*mesh)}});
    }
    return {{"meshes", std::move(meshes)}};
}

json meshJson(sim::Host& host, const std::string& name)
{
    // Returns the first mesh, across all vessels, whose file has the name. The geometry and
    // materials come from the file, not from the visual's changes.
    for (std::size_t i = 0; i < host.vesselCount(); ++i) {
        const HostVisual* visual = host.visuals().visualOf(*host.vesselAt(i));
        if (!visual)
            continue;
        for (const auto& mesh : visual->meshes) {
            if (!mesh || !mesh->file || utf8Text(mesh->file->name) != name)
                continue;
            json groups = json::array();
            for (const MeshGroup& g : mesh->file->groups)
                groups.push_back(groupJson(g));
            json materials = json::array();
            for (const MATERIAL& m : mesh->file->materials)
                materials.push_back(materialJson(m));
            return {{"name", name}, {"groups", std::move(groups)}, {"materials", std::move(materials)}};
        }
    }
    // Null when no visual holds a mesh of that name; LiveRunner::mesh then answers an empty
    // string.
    return nullptr;
}

}  // namespace app::web
