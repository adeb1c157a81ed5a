// Meshes and visuals as the host holds them. A mesh is read once from its file into a
// template, which every vessel using the file shares and nothing changes; each visual of
// a vessel holds, for every mesh of the vessel, its own copy of what a module may change:
// the materials, which a module may read and change while the visual exists.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "host/records.h"
#include "host/vector.h"
#include "sim/visuals/name_list.h"

namespace sim {
class VesselRecord;
}

// In single precision, as the host's graphics take a vertex: 32 bytes.
struct MeshVertex {
    std::array<float, 3> pos{};     // mesh frame [m]
    std::array<float, 3> normal{};  // unit, or (0, 0, 0) when the file gives none
    float u = 0.0f;                 // texture coordinates, 0 when the file gives none
    float v = 0.0f;
};

struct MeshGroup {
    std::string label;
    std::uint32_t material = 0;  // from 1 in the mesh's material list; 0 the default white
    std::uint32_t texture = 0;   // from 1 in the mesh's texture list; 0 none
    std::uint32_t flags = 0;
    bool noNormals = false;      // NONORMAL: the host computes the normals
    std::vector<MeshVertex> vertices;
    std::vector<std::array<std::uint16_t, 3>> triangles;  // vertex indices from 0
};

// A mesh file as read: shared by every vessel and visual that uses the file, never changed.
struct HostMesh {
    std::string name;  // the mesh name it was first loaded under (no extension)
    // A deque, so that a file of many small groups is never held twice while the list grows.
    std::deque<MeshGroup> groups;
    sim::NameList materialNames;
    std::vector<MATERIAL> materials;  // index 0 is the first of the file's MATERIALS list
    sim::NameList textures;           // texture file names as the file gives them
};

// A mesh of a visual (its MESHHANDLE): the shared file, and the visual's own materials,
// which start as the file's and which a module may change. Never resized: modules hold
// the addresses of the materials.
struct VisualMesh {
    std::shared_ptr<const HostMesh> file;
    std::vector<MATERIAL> materials;
};

struct HostVisual {
    sim::VesselRecord* owner = nullptr;
    // One per vessel mesh, same numbering; null where the mesh file could not be read.
    std::vector<std::unique_ptr<VisualMesh>> meshes;
};
