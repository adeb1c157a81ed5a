// The meshes of the web view: a mesh file's geometry and materials as JSON, sent once per
// file (GET /api/mesh), and a visual's state as a frame carries it: which meshes at which
// offsets, and those of the visual's materials that differ from the file's now (the ones
// a module changed, such as lit lamps).
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "sim/core/host.h"

namespace app::web {

// The vessel's visual in a frame: {"meshes": [{"name", "offset", "materials": [{"material"
// (from 1), "diffuse", "emissive"}...]} or null...]} in the vessel's mesh order, the
// materials only those that differ from the file's; null when it has none.
nlohmann::json visualJson(sim::Host& host, const sim::VesselRecord& vessel);

// The geometry and materials of the mesh file that a visual of some vessel holds under
// that name (as visualJson gives it): {"name", "groups": [{"material", "positions",
// "normals", "indices"}...], "materials": [{"diffuse", "emissive"}...]}, positions in the
// mesh frame [m], flat; normals empty where the file gives none; material from 1 in the
// file's list, 0 the default. Null when no visual holds such a mesh now.
nlohmann::json meshJson(sim::Host& host, const std::string& name);

}  // namespace app::web
