// The meshes of the web view: a mesh file's geometry as JSON, sent once per file
// (GET /api/mesh), and a visual's state as a frame carries it: which meshes at which
// offsets, and the materials the visual holds now (which a module may change).
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "sim/core/host.h"

namespace app::web {

// The vessel's visual in a frame: {"meshes": [{"name", "offset", "materials": [{"diffuse",
// "emissive"}...]} or null...]} in the vessel's mesh order; null when it has none.
nlohmann::json visualJson(sim::Host& host, const sim::VesselRecord& vessel);

// The geometry of the mesh file that a visual of some vessel holds under that name (as
// visualJson gives it): {"name", "groups": [{"material", "positions", "normals",
// "indices"}...]}, positions in the mesh frame [m], flat; normals empty where the file
// gives none; material from 1 in the file's list, 0 the default. Null when no visual holds
// such a mesh now.
nlohmann::json meshJson(sim::Host& host, const std::string& name);

}  // namespace app::web
