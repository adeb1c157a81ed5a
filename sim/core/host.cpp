/*
 * Implements the host's vessel lifecycle and queries. Creation checks the name, takes a class
 * configuration or in-process entry points, and instantiate() registers the record in vessels_,
 * vesselHandles_ and byName_ before calling ovcInit and clbkSetClassCaps; destroyVessel undoes
 * these steps in reverse and hands the focus on. counters_.links goes up by one on each creation
 * and destruction, and bodies() compares it and counters_.changes with the values stored at its
 * last build or measure, so it rebuilds or remeasures only when asked after a change. dock() and
 * undock() wrap the port helpers and log events holding the motion around the join or separation.
 */
#include "sim/core/host.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "host/module.h"
#include "sim/modules/class_module.h"
#include "sim/core/current_host.h"
#include "sim/physics/docking.h"
#include "sim/base/errors.h"
#include "sim/base/text_parse.h"

namespace sim {

// loader_, plugins_ and visuals_ are built from root_, which must stay declared before them; the
// host becomes current only once every member exists.
Host::Host(std::filesystem::path root, HostOptions options)
    : root_(std::move(root)), options_(options), loader_(root_ / "Modules")
{
    enterHost(this);
}

// Vessels are destroyed from the back, so each search in destroyVessel finds its record at once;
// the host stops being current last.
Host::~Host()
{
    dialogs_.closeAll();
    while (!vessels_.empty())
        destroyVessel(*vessels_.back());
    plugins_.stop();  // after the vessels, as a session ends before its modules unload
    leaveHost(this);
}

// A name findVessel already answers for is refused, so byName_ keeps one record per name.
void Host::checkNewName(const std::string& name) const
{
    if (name.empty())
        throw std::invalid_argument("a vessel needs a name");
    if (findVessel(name))
        throw std::invalid_argument("a vessel named " + excerpt(name) + " already exists");
}

VesselRecord& Host::createVessel(const std::string& name, const std::string& className)
{
    checkNewName(name);
    const std::filesystem::path cfgPath = findClassConfig(root_, className);
    ClassConfig cfg = readClassConfig(cfgPath);

    ClassModule module;
    // A class without a Module line is built by the host alone, so it must describe the vessel
    // itself, at least with Mass.
    if (cfg.module()) {
        module = loadClassModule(loader_, cfg);
    } else if (!cfg.text("Mass")) {
        throw InputError(cfgPath, "the class has no Module and does not describe the vessel (no Mass)");
    }

    auto record = std::make_unique<VesselRecord>(name, className);
    record->config = std::move(cfg);
    record->module = module.module;
    record->exitFn = module.exit;
    return instantiate(std::move(record), module.init);
}

// Both entry points are required: init makes the module's object and destroyVessel hands that
// object to exit.
VesselRecord& Host::createVessel(const std::string& name, const std::string& className, EntryPoints module)
{
    checkNewName(name);
    if (!module.init || !module.exit)
        throw std::invalid_argument("an in-process module needs ovcInit and ovcExit");
    auto record = std::make_unique<VesselRecord>(name, className);
    record->exitFn = module.exit;
    return instantiate(std::move(record), module.init);
}

VesselRecord& Host::instantiate(std::unique_ptr<VesselRecord> record, OvcInitFunc init)
{
    // configFile points into the record, which its unique_ptr keeps at one address after the move
    // into vessels_.
    record->configFile.config = &record->config;
    record->countChangesIn(counters_);
    ++counters_.links;  // one more body
    applyConfiguration(*record);  // throws on malformed values before anything is created
    // Known by its handle before it is listed: a record in the list is always a vessel of
    // this host, whichever allocation fails (destroyVessel and the destructor rely on it).
    VesselRecord& vessel = *record;
    vesselHandles_.insert(&vessel);
    try {
        vessels_.push_back(std::move(record));
    } catch (...) {
        vesselHandles_.erase(&vessel);
        throw;
    }
    byName_.emplace(vessel.name(), &vessel);

    // On a null object the registrations are undone in reverse; the name is copied first because
    // pop_back destroys the record, which is still the last of vessels_.
    if (init) {
        vessel.iface = init(vessel.handle(), options_.flightModel);
        if (!vessel.iface) {
            const std::string name = vessel.name();
            forgetName(vessel);
            vesselHandles_.erase(&vessel);
            vessels_.pop_back();
            throw std::runtime_error("ovcInit returned no vessel for " + excerpt(name));
        }
    } else {
        // Without an init, the host's own vessel object serves as the interface, owned by the
        // record.
        vessel.ownObject = std::make_unique<HostOwnVessel>(vessel.handle(), options_.flightModel);
        vessel.iface = vessel.ownObject.get();
    }
    if (VESSEL2* cb = vessel.callbacks())
        cb->clbkSetClassCaps(&vessel.configFile);
    // destroyVessel also calls ovcExit for the object just built, before the refused call is
    // thrown.
    if (!refusedCall_.empty()) {  // a class that cannot be built is not created
        destroyVessel(vessel);
        throwRefusedCallNow();
    }
    visuals_.loadMeshes(vessel);  // a bad mesh file is a warning, not a failure to load
    // The first vessel created takes the focus, and its module hears clbkFocusChanged.
    if (!focus())
        focus_.change(&vessel);
    return vessel;
}

// Every key is optional. MaxFuel makes a default tank, filled to capacity, only when it is
// positive, and docks take indices in the order of the configuration's dock lines.
void Host::applyConfiguration(VesselRecord& v)
{
    const ClassConfig& cfg = v.config;
    if (const auto mass = cfg.number("Mass"))
        v.setEmptyMass(*mass);
    if (const auto size = cfg.number("Size"))
        v.size = *size;
    if (const auto pmi = cfg.vector("Inertia"))
        v.setPmi(*pmi);
    if (const auto cam = cfg.vector("CameraOffset"))
        v.camera.offset = *cam;
    if (const auto meshName = cfg.text("MeshName"))
        v.meshes.push_back({*meshName, {0.0, 0.0, 0.0}, MESHVIS_EXTERNAL});
    if (const auto maxFuel = cfg.number("MaxFuel"); maxFuel && *maxFuel > 0.0) {
        auto& tank = v.propellants.emplace_back(std::make_unique<HostPropellant>(v));
        tank->maxMass = *maxFuel;
        tank->setMass(*maxFuel);
        v.defaultPropellant = tank.get();
    }
    for (const DockLine& d : cfg.docks) {
        auto& dock = v.docks.emplace_back(std::make_unique<HostDock>());
        dock->owner = &v;
        dock->index = static_cast<int>(v.docks.size() - 1);
        dock->pos = d.pos, dock->dir = d.dir, dock->rot = d.rot;
    }
}

// An index and not an iterator: the size is read again each round, so vessels appended during a
// callback are reached in the same pass, and the flag is set before the call so no vessel gets it
// twice.
void Host::finishCreation()
{
    for (std::size_t i = 0; i < vessels_.size(); ++i) {
        VesselRecord& v = *vessels_[i];
        if (v.postCreationDone)
            continue;
        v.postCreationDone = true;
        if (VESSEL2* cb = v.callbacks())
            cb->clbkPostCreation();
    }
    throwRefusedCall();
}

// A record that is no longer a vessel of the host is ignored, so a second destroy does nothing.
void Host::destroyVessel(VesselRecord& vessel)
{
    if (!isVessel(&vessel))
        return;
    for (auto& dock : vessel.docks) {
        if (dock->mate)
            detachPorts(*dock);
    }
    capture_.forget(vessel);
    visuals_.destroy(vessel);  // the module hears of it while its object still exists
    // The module's object goes through ovcExit; then iface is cleared and any host-built object
    // released.
    if (vessel.exitFn && vessel.iface)
        vessel.exitFn(vessel.iface);
    vessel.iface = nullptr;
    vessel.ownObject.reset();
    // Focus and cockpit drop the pointer without callbacks; a new focus is chosen only after the
    // record is erased.
    focus_.forget(vessel);
    cockpit_.forget(vessel);
    // Looked for from the end, where the host's destructor takes the vessels from.
    const auto last = std::find_if(vessels_.rbegin(), vessels_.rend(), [&](const auto& p) { return p.get() == &vessel; });
    forgetName(vessel);
    vesselHandles_.erase(&vessel);
    // std::next(last).base() gives the forward iterator of the element the reverse iterator points
    // at.
    vessels_.erase(std::next(last).base());
    ++counters_.links;  // one body fewer
    // The first vessel left takes the focus, and its module is told.
    if (!focus() && !vessels_.empty())
        focus_.change(vessels_.front().get());
}

// Erases by the current name when that entry still maps to this record.
void Host::forgetName(const VesselRecord& vessel)
{
    const auto it = byName_.find(vessel.name());
    if (it != byName_.end() && it->second == &vessel) {
        byName_.erase(it);
        return;
    }
    // A module changed the name in place: the entry is under the name it was created with.
    std::erase_if(byName_, [&](const auto& entry) { return entry.second == &vessel; });
}

// byName_ is keyed by the names the vessels were created with, so once a module may have renamed
// one the search compares current names along vessels_, the first in creation order winning.
VesselRecord* Host::findVessel(const std::string& name) const
{
    if (!counters_.namesHandedOut) {
        const auto it = byName_.find(name);
        return it == byName_.end() ? nullptr : it->second;
    }
    for (const auto& v : vessels_) {
        if (v->name() == name)
            return v.get();
    }
    return nullptr;
}

// After a creation, which adds one to counters_.links, the list is rebuilt and measured; when only
// counters_.changes has moved, the same bodies are measured again.
std::span<const Body> Host::bodies()
{
    if (bodiesListedAt_ != counters_.links) {
        bodies_.build(vessels_);
        bodiesListedAt_ = counters_.links;
        bodiesMeasuredAt_ = counters_.changes;
    } else if (bodiesMeasuredAt_ != counters_.changes) {
        bodies_.measure();
        bodiesMeasuredAt_ = counters_.changes;
    }
    return bodies_.all();
}

// The bodies are refreshed first, so the record's bodyIndex refers to the current list.
const Body& Host::bodyOf(const VesselRecord& vessel)
{
    bodies();
    const Body* b = bodies_.of(vessel);
    if (!b)
        throw std::logic_error("the host has no body for vessel " + vessel.name());
    return *b;
}

// Both owners' states are read after attachPorts, once the lighter side has moved.
bool Host::dock(HostDock& a, HostDock& b)
{
    if (!attachPorts(a, b))
        return false;
    const auto stateOf = [](const VesselRecord& v) { return StateVectors{v.state().posGlobal, v.state().velGlobal}; };
    events_.add({simTime(), DockEvent{{a.owner->name(), a.index, b.owner->name(), b.index}, stateOf(*a.owner),
                                      stateOf(*b.owner)}});
    return true;
}

bool Host::undock(HostDock& port)
{
    HostDock* mate = port.mate;
    if (!mate)
        return false;
    UndockEvent e;
    e.ports = {port.owner->name(), port.index, mate->owner->name(), mate->index};
    e.vesselClass = port.owner->className();
    e.vesselPosGlobal = port.owner->state().posGlobal, e.vesselVelGlobal = port.owner->state().velGlobal;
    e.portPosGlobal = portPosGlobal(port);
    // The whole's centre of gravity is taken before detachPorts, while the port's owner still
    // belongs to the docked body.
    const Body& whole = bodyOf(*port.owner);
    e.cgPosGlobal = whole.cgPosGlobal;
    e.cgVelGlobal = whole.cgVelGlobal;
    if (!detachPorts(port, options_.docking.separationSpeed))
        return false;
    // Read after separation, so the mate's motion includes the separation speed.
    e.matePosGlobal = mate->owner->state().posGlobal, e.mateVelGlobal = mate->owner->state().velGlobal;
    e.vesselAfter = {port.owner->state().posGlobal, port.owner->state().velGlobal};
    events_.add({simTime(), std::move(e)});
    // The pair may not rejoin until the suppression time from now has passed.
    capture_.separated(port, *mate, simTime() + options_.docking.suppressTime);
    return true;
}

// The module sees a 256-entry key state with every entry zero; without callbacks the key is not
// consumed and 0 is answered.
int Host::pressKey(VesselRecord& vessel, DWORD key, bool down)
{
    std::array<char, 256> keyState{};
    if (VESSEL2* cb = vessel.callbacks())
        return cb->clbkConsumeBufferedKey(key, down, keyState.data());
    return 0;
}

bool Host::loadGenericCockpit(VesselRecord& vessel)
{
    VESSEL2* cb = vessel.callbacks();
    return cb && cb->clbkLoadGenericCockpit();
}

}  // namespace sim
