// Mesh templates and the vessels' visuals.

#include "sim/visuals/visuals.h"

#include <algorithm>

#include "host/vessel.h"
#include "sim/base/errors.h"
#include "sim/visuals/mesh_file.h"
#include "sim/base/safe_name.h"
#include "sim/base/text_parse.h"
#include "sim/records/vessel_prefetch.h"
#include "sim/records/vessel_record.h"

namespace sim {

namespace {

// The automatic visual rule. A vessel is drawn while its apparent size is at least its
// visibility limit (SetVisibilityLimit: a fraction of the view). The headless camera's
// field of view is taken as one radian, so the apparent size of a vessel of mean radius
// `size` seen from distance d is size / d, and the vessel is in view within
//     range = size / visibilityLimit
// of its origin. The visual is created when the camera comes within that range and
// destroyed when it is more than kDestroyMargin times the range away: the margin keeps a
// camera hovering at the edge from creating and destroying the visual on every step.
// The spot limit plays no part: a vessel drawn as a dot needs no meshes.
constexpr double kDefaultVisibilityLimit = 1e-3;  // for a vessel that set none [fraction of the view]
constexpr double kDestroyMargin = 1.1;            // [multiple of the range]
// The visual count handed to clbkVisualCreated/clbkVisualDestroyed: a vessel has at most
// one visual here, and it exists during both callbacks.
constexpr int kVisualsPerVessel = 1;

}  // namespace

double Visuals::visualRange(const VesselRecord& vessel)
{
    const double limit = vessel.visibilityLimit > 0.0 ? vessel.visibilityLimit : kDefaultVisibilityLimit;
    return std::max(0.0, vessel.size) / limit;
}

const HostMesh* Visuals::meshTemplate(const std::string& name)
{
    return sharedTemplate(name).get();
}

std::shared_ptr<const HostMesh> Visuals::sharedTemplate(const std::string& name)
{
    if (const auto it = templates_.find(name); it != templates_.end())
        return it->second;
    return templates_.emplace(name, readTemplate(name)).first->second;
}

// The file a new name leads to: its template if another name read it already, else read now.
std::shared_ptr<const HostMesh> Visuals::readTemplate(const std::string& name)
{
    const auto relative = relativeName(name);
    if (!relative) {
        warn_(InputError(meshDir_, "mesh name " + excerpt(name) + " does not name a file below this folder").what());
        return nullptr;
    }
    const std::filesystem::path file = meshDir_ / (relative->string() + ".msh");
    std::error_code ec;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(file, ec);
    const std::filesystem::path key = ec ? file.lexically_normal() : resolved;
    if (const auto it = files_.find(key); it != files_.end())
        return it->second;
    std::shared_ptr<HostMesh> mesh;
    try {
        mesh = std::make_shared<HostMesh>(readMeshFile(file));
        mesh->name = name;
    } catch (const InputError& e) {
        warn_(e.what());
    }
    files_.emplace(key, mesh);
    return mesh;
}

void Visuals::loadMeshes(const VesselRecord& vessel)
{
    for (const MeshEntry& entry : vessel.meshes)
        meshTemplate(entry.name);
}

bool Visuals::create(VesselRecord& vessel)
{
    if (visualOf(vessel))
        return false;
    auto visual = std::make_unique<HostVisual>();
    visual->owner = &vessel;
    for (const MeshEntry& entry : vessel.meshes) {
        std::shared_ptr<const HostMesh> file = sharedTemplate(entry.name);
        std::unique_ptr<VisualMesh> mesh;
        if (file) {
            mesh = std::make_unique<VisualMesh>();
            mesh->materials = file->materials;  // the visual's own, from the file's
            mesh->file = std::move(file);
        }
        visual->meshes.push_back(std::move(mesh));
    }
    for (const auto& mesh : visual->meshes)
        if (mesh)
            liveMeshes_.insert(mesh.get());
    HostVisual* handle = visual.get();
    liveVisuals_.insert(handle);
    visuals_.emplace(&vessel, std::move(visual));
    if (VESSEL2* cb = vessel.callbacks())
        cb->clbkVisualCreated(handle, kVisualsPerVessel);
    return true;
}

bool Visuals::destroy(VesselRecord& vessel)
{
    HostVisual* handle = visualOf(vessel);
    if (!handle)
        return false;
    // The module restores what it changed while the meshes still exist.
    if (VESSEL2* cb = vessel.callbacks())
        cb->clbkVisualDestroyed(handle, kVisualsPerVessel);
    for (const auto& mesh : handle->meshes)
        liveMeshes_.erase(mesh.get());
    liveVisuals_.erase(handle);
    visuals_.erase(&vessel);
    return true;
}

void Visuals::updateRange(const std::vector<std::unique_ptr<VesselRecord>>& vessels, const VECTOR3& cameraPosGlobal)
{
    if (!automatic_)
        return;
    // By index: a module that hears of its visual may create vessels, which the list grows by.
    for (std::size_t i = 0; i < vessels.size(); ++i) {
        prefetchAhead(vessels, i);
        VesselRecord& vessel = *vessels[i];
        const double distance = length(vessel.state().posGlobal - cameraPosGlobal);  // [m]
        const double range = visualRange(vessel);
        const bool shown = visualOf(vessel) != nullptr;
        if (!shown && distance <= range)
            create(vessel);
        else if (shown && distance > kDestroyMargin * range)
            destroy(vessel);
    }
}

HostVisual* Visuals::visualOf(const VesselRecord& vessel) const
{
    const auto it = visuals_.find(&vessel);
    return it == visuals_.end() ? nullptr : it->second.get();
}

bool Visuals::isLive(const void* visual) const
{
    return visual && liveVisuals_.count(visual) > 0;
}

bool Visuals::holdsMesh(const void* mesh) const
{
    return mesh && liveMeshes_.count(mesh) > 0;
}

}  // namespace sim
