// The host's visuals: the mesh templates read from the Meshes folder, each file once
// however many vessels and names use it, and for each vessel at most one visual holding,
// for every mesh of the vessel, the shared template and its own copy of the materials. Visuals are created
// and destroyed as the camera comes within range and leaves it (see visualRange), or on
// request, and the vessel's module hears of each through clbkVisualCreated and
// clbkVisualDestroyed.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/vector.h"
#include "sim/visuals/visual.h"

namespace sim {

class VesselRecord;

class Visuals {
public:
    // Hears a problem with input that did not stop the host: the text names the file, the
    // line and the problem.
    using WarningSink = std::function<void(std::string)>;

    // `meshDir` is the folder mesh names are read from; `warn` hears each mesh file that
    // cannot be read.
    Visuals(std::filesystem::path meshDir, WarningSink warn) : meshDir_(std::move(meshDir)), warn_(std::move(warn))
    {
    }
    Visuals(const Visuals&) = delete;
    Visuals& operator=(const Visuals&) = delete;

    // The template of mesh `name`, read from <meshDir>/<name>.msh on first use of that file
    // (names that lead to one file, through any spelling or link, share its template). Null
    // when the name leaves the mesh folder or the file is missing or malformed; the warning
    // sink then hears once of it, with the file, the line and the problem.
    const HostMesh* meshTemplate(const std::string& name);
    // Reads the templates of every mesh the vessel added, so that a bad file is reported
    // while the vessel loads rather than when it first comes into view.
    void loadMeshes(const VesselRecord& vessel);

    // On request. `create` makes the vessel's visual and calls clbkVisualCreated; false
    // when the vessel already has one. `destroy` calls clbkVisualDestroyed and then frees
    // the visual; false when there is none.
    bool create(VesselRecord& vessel);
    bool destroy(VesselRecord& vessel);

    // Creates and destroys visuals of `vessels` by the camera's distance to each, the
    // camera at `cameraPosGlobal` (global frame [m]); nothing while `automatic` is off.
    // The host calls it at the end of every step.
    void updateRange(const std::vector<std::unique_ptr<VesselRecord>>& vessels, const VECTOR3& cameraPosGlobal);
    void setAutomatic(bool on) { automatic_ = on; }
    bool automatic() const { return automatic_; }
    // The distance [m] from the camera within which the vessel's visual is created.
    static double visualRange(const VesselRecord& vessel);

    HostVisual* visualOf(const VesselRecord& vessel) const;
    std::size_t count() const { return visuals_.size(); }
    // Whether a handle names a visual, or a mesh of a visual, that exists now.
    bool isLive(const void* visual) const;
    bool holdsMesh(const void* mesh) const;

private:
    std::filesystem::path meshDir_;
    WarningSink warn_;
    bool automatic_ = true;
    std::shared_ptr<const HostMesh> sharedTemplate(const std::string& name);
    std::shared_ptr<const HostMesh> readTemplate(const std::string& name);

    // By name, and by the file's resolved path; null: could not be read.
    std::map<std::string, std::shared_ptr<const HostMesh>> templates_;
    std::map<std::filesystem::path, std::shared_ptr<const HostMesh>> files_;
    // Looked up by owner every step and by handle on every mesh call: hashed, so that the
    // cost of a look-up does not grow with the number of visuals.
    std::unordered_map<const VesselRecord*, std::unique_ptr<HostVisual>> visuals_;
    std::unordered_set<const void*> liveVisuals_;  // the handles of the visuals that exist
    std::unordered_set<const void*> liveMeshes_;   // the meshes of those visuals
};

}  // namespace sim
