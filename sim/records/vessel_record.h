// The host's record of one vessel: identity, the module object, what the module declared
// and the vessel's dynamic state.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/module.h"
#include "host/vessel.h"
#include "sim/records/class_config.h"
#include "sim/math/mat3.h"
#include "sim/records/vessel_access.h"
#include "sim/records/vessel_parts.h"

struct HostFile {
    const sim::ClassConfig* config = nullptr;
};

namespace sim {

class LoadedModule;

// The host's own object for a vessel of a class without a module: a VESSEL2 with every
// callback the host's default.
class HostOwnVessel final : public VESSEL2 {
public:
    using VESSEL2::VESSEL2;
};

// Dynamic state in the global frame, about the vessel's centre of gravity.
struct KinematicState {
    VECTOR3 posGlobal{};     // relative to the reference body [m]
    VECTOR3 velGlobal{};     // [m/s]
    Mat3 rotBodyToGlobal;    // vessel frame -> global frame
    VECTOR3 omegaBody{};     // angular velocity, vessel frame [rad/s]
};

// What a host counts of its vessels' changes, for what it derives from them: its body list
// (body_list.h) and the propagator's held bodies. Each vessel points to its host's.
struct HostCounters {
    std::uint64_t changes = 1;  // raised by every change of a vessel's state, mass or ports
    std::uint64_t links = 1;    // raised by every joining or separating of ports
    bool namesHandedOut = false;  // a vessel's name was handed out writable (see nameText)
};

// The fields of a vessel's record that a step reads, kept together at the record's start
// so that a step over many vessels touches as few of each record's cache lines as it can
// (vessel_prefetch.h asks for them ahead). The state, the masses and the moments change
// only through the setters below, each of which raises the vessel's generation and its
// host's change count: what is derived from them (a held body, the body list) is valid
// while those counts stay as they were when it was derived.
class VesselStepFields {
public:
    // The module's object (or the host's own VESSEL2 for a class without a module).
    VESSEL* iface = nullptr;
    // The object's callbacks: those of a VESSEL2 (version 1 or more), the only kind the
    // host calls back; null for a plain VESSEL.
    VESSEL2* callbacks() const
    {
        return iface && HostVesselAccess::read(*iface).version >= 1 ? static_cast<VESSEL2*>(iface) : nullptr;
    }

    // What the vessel declared, as the step uses it.
    double size = 1.0;          // mean radius [m]
    double clipRadius = 0.0;    // [m]
    double visibilityLimit = 0.0;
    double spotLimit = -1.0;
    std::vector<std::unique_ptr<HostDock>> docks;
    std::vector<std::unique_ptr<HostPropellant>> propellants;
    std::vector<std::unique_ptr<HostThruster>> thrusters;
    bool postCreationDone = false;

    double emptyMass() const { return emptyMass_; }  // [kg]
    void setEmptyMass(double kg) { emptyMass_ = kg, noteChange(); }
    const VECTOR3& pmi() const { return pmi_; }      // mass-normalised principal moments [m^2]
    void setPmi(const VECTOR3& m2) { pmi_ = m2, noteChange(); }
    const KinematicState& state() const { return state_; }
    // The state, to be changed: counted as changed now.
    KinematicState& changeState()
    {
        noteChange();
        return state_;
    }
    // Counts a change of what the vessel is made of or where it is (a tank's mass, a port
    // joined or separated).
    void noteChange()
    {
        ++generation_;
        if (counters_)
            ++counters_->changes;
    }
    // Raised by every change; a vessel's first generation is 1.
    std::uint64_t generation() const { return generation_; }

    // Its body in its host's body list at the list's last build (sim/core/body_list.h).
    std::size_t bodyIndex = static_cast<std::size_t>(-1);

protected:
    HostCounters* counters_ = nullptr;  // its host's; null for a record no host keeps

private:
    double emptyMass_ = 0.0;     // [kg]
    VECTOR3 pmi_{0.0, 0.0, 0.0};  // [m^2]
    KinematicState state_;
    std::uint64_t generation_ = 1;
};
// Six cache lines at most: a field added here costs every step over every vessel.
static_assert(sizeof(VesselStepFields) <= 6 * 64, "a step reads the step fields of every vessel");

class alignas(64) VesselRecord : public VesselStepFields {
public:
    VesselRecord(std::string name, std::string className) : name_(std::move(name)), className_(std::move(className)) {}

    OBJHANDLE handle() { return this; }
    const std::string& name() const { return name_; }
    const std::string& className() const { return className_; }
    // The same texts as the host's interface hands them out: writable, NUL-terminated. A
    // module may change a name it was handed in place.
    char* nameText()
    {
        if (counters_)
            counters_->namesHandedOut = true;
        return name_.data();
    }
    char* classNameText() { return className_.data(); }
    // The host that keeps the record counts its changes in `counters`.
    void countChangesIn(HostCounters& counters) { counters_ = &counters; }
    HostCounters* counters() const { return counters_; }

    // The rest of what the vessel declared.
    HostPropellant* defaultPropellant = nullptr;
    std::vector<std::unique_ptr<HostThrusterGroup>> thrusterGroups;
    std::vector<MeshEntry> meshes;
    std::vector<BEACONLIGHTSPEC*> beacons;  // module-owned records, read afresh
    CameraSettings camera;

    LoadedModule* module = nullptr;  // null: a class described by its configuration alone
    OvcExitFunc exitFn = nullptr;    // the module's ovcExit
    std::unique_ptr<HostOwnVessel> ownObject;  // the host's object for a class without a module
    ClassConfig config;
    HostFile configFile;

    double propellantMass() const
    {
        double total = 0.0;
        for (const auto& p : propellants)
            total += p->mass();
        return total;
    }
    double mass() const { return emptyMass() + propellantMass(); }
    // The index of `dock` among the vessel's ports, -1 when it is none of them. Unrolled:
    // a vessel has a few ports, and a jump back per port costs more than its comparison.
    int dockIndex(const HostDock* dock) const
    {
#pragma GCC unroll 8
        for (std::size_t i = 0; i < docks.size(); ++i) {
            if (docks[i].get() == dock)
                return static_cast<int>(i);
        }
        return -1;
    }

private:
    std::string name_;
    std::string className_;
};

// Sets every thruster group of `type` (and its thrusters) to `level`, clamped to 0..1; a
// NaN level leaves them as they are. The user's throttle, which no module sets here.
void setThrusterGroupLevel(VesselRecord& vessel, THGROUP_TYPE type, double level);
// The level of the first group of `type`; 0 when the vessel has none.
double thrusterGroupLevel(const VesselRecord& vessel, THGROUP_TYPE type);

// A port's position [m] and approach direction (unit) in the global frame, from its
// vessel's state.
inline VECTOR3 portPosGlobal(const HostDock& port)
{
    return port.owner->state().rotBodyToGlobal * port.pos + port.owner->state().posGlobal;
}
inline VECTOR3 portDirGlobal(const HostDock& port)
{
    return port.owner->state().rotBodyToGlobal * port.dir;
}

// The record behind a vessel handle (the record's address, handed out by handle()).
inline VesselRecord& recordOf(OBJHANDLE h) { return *static_cast<VesselRecord*>(h); }
// The record a VESSEL stands for, from the host's bytes inside it.
inline VesselRecord& recordOf(const VESSEL* v) { return recordOf(HostVesselAccess::read(*v).vessel); }

}  // namespace sim
