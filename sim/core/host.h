// The headless host: one simulation with its vessels, time, camera and services. Modules
// reach it through the global host functions, which go to the current instance (see
// current_host.h); a test runs a fresh Host per case.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/module.h"
#include "host/vessel.h"
#include "sim/base/memory_reserve.h"
#include "sim/physics/capture_search.h"
#include "sim/physics/docking.h"
#include "sim/physics/pointer_set.h"
#include "sim/core/body_list.h"
#include "sim/core/camera.h"
#include "sim/core/cockpit.h"
#include "sim/records/events.h"
#include "sim/core/focus.h"
#include "sim/dialogs/custom_commands.h"
#include "sim/dialogs/dialog_origins.h"
#include "sim/dialogs/dialogs.h"
#include "sim/core/journal.h"
#include "sim/modules/module_loader.h"
#include "sim/modules/plugins.h"
#include "sim/physics/propagator.h"
#include "sim/records/sim_clock.h"
#include "sim/records/vessel_record.h"
#include "sim/core/warning_list.h"
#include "sim/visuals/visuals.h"

namespace sim {

// Switches a test (or the program) sets to make the host answer as another host would.
struct HostSwitches {
    // The host refuses every undocking a module asks for: VESSEL::Undock answers false and
    // the ports stay joined.
    bool undockingRefused = false;
    // VESSEL::GetMesh answers null for every mesh, as the hosts that draw through a
    // separate graphics client do: a module then never gets a mesh to touch.
    bool meshesWithheld = false;
    // A recorded flight is being replayed (VESSEL::Playback answers true).
    bool playback = false;
};

struct HostOptions {
    int flightModel = 1;     // passed to ovcInit: 0 simple, 1 realistic
    double startMjd = 51544.5;  // modified Julian date at simulation time 0
    PhysicsOptions physics{};
    DockingOptions docking{};
};

class Host {
public:
    // `root` is the installation folder holding Modules/, Config/ and Meshes/. The new
    // host becomes the current one until it is destroyed.
    explicit Host(std::filesystem::path root, HostOptions options = {});
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    const std::filesystem::path& root() const { return root_; }
    const HostOptions& options() const { return options_; }

    // Creates a vessel of `className`: reads the class configuration, loads its module,
    // calls ovcInit and clbkSetClassCaps. Throws InputError (naming the file) for an unknown
    // class, a bad configuration or module, ModuleCallError for a call of its module the host
    // refused; then nothing is created.
    VesselRecord& createVessel(const std::string& name, const std::string& className);
    // The same for a module linked into the calling program: its entry points are given
    // instead of being loaded, and no configuration file is read.
    struct EntryPoints {
        OvcInitFunc init;
        OvcExitFunc exit;
    };
    VesselRecord& createVessel(const std::string& name, const std::string& className, EntryPoints module);
    // clbkPostCreation for every vessel that has not had it yet.
    void finishCreation();
    // Undocks, calls ovcExit and removes the vessel.
    void destroyVessel(VesselRecord& vessel);

    std::size_t vesselCount() const { return vessels_.size(); }
    VesselRecord* vesselAt(std::size_t index) const
    {
        return index < vessels_.size() ? vessels_[index].get() : nullptr;
    }
    VesselRecord* findVessel(const std::string& name) const;
    // Whether a module has been handed a vessel's name writable (and may have changed it).
    bool namesHandedOut() const { return counters_.namesHandedOut; }
    // Whether `handle` is a vessel of this host now (false once it is destroyed): in time
    // independent of the number of vessels, since the host checks every handle a module
    // passes.
    bool isVessel(OBJHANDLE handle) const { return vesselHandles_.contains(handle); }

    // One time step of `dt` seconds: the stages of host_step.cpp's list, in its order
    // (plug-ins' and vessels' pre-step, propagation, clock, captures, post-step, camera,
    // visuals, the debug-line watch).
    void step(double dt);
    // The times of one step, worked out once at its start and handed to every stage.
    struct StepTimes {
        double start = 0.0;     // simulation time at the start of the step [s]
        double end = 0.0;       // and at its end [s]
        double length = 0.0;    // [s]
        double mjdStart = 0.0;  // modified Julian date at the start [days]
        double mjdEnd = 0.0;    // and at the end [days]
    };

    // Every free vessel and docked whole once, as the vessels are now (see body_list.h):
    // measured after the motion of every step, listed or measured afresh at the first
    // asking after a change (vessels created or destroyed, ports joined or separated, a
    // state or mass set). Valid until the next change.
    std::span<const Body> bodies();
    // The body `vessel` moves with, in constant time; it must be a vessel of this host.
    const Body& bodyOf(const VesselRecord& vessel);

    // Joins two free ports (the lighter side moves onto the other). False if refused.
    bool dock(HostDock& a, HostDock& b);
    // Separates a port from its mate with the separation speed, and keeps the pair from
    // re-joining for the suppression time. False if the port was free.
    bool undock(HostDock& port);
    double simTime() const { return clock_.now(); }
    double lastStep() const { return lastStep_; }
    double mjd() const { return options_.startMjd + simTime() / 86400.0; }

    // User input: a buffered key for `vessel`'s module; the generic cockpit view.
    int pressKey(VesselRecord& vessel, DWORD key, bool down = true);
    bool loadGenericCockpit(VesselRecord& vessel);

    // The virtual cockpit the user sits in, if any.
    Cockpit& cockpit() { return cockpit_; }
    const Cockpit& cockpit() const { return cockpit_; }

    // The camera, which the visuals measure their distance from.
    Camera& camera() { return camera_; }
    const Camera& camera() const { return camera_; }
    // The camera follows the focus at `offsetGlobal` [m].
    void followFocus(const VECTOR3& offsetGlobal) { camera_.follow(offsetGlobal, focus()); }

    // The focus vessel: the first vessel created, until it is changed (setFocus tells the
    // modules, clbkFocusChanged) or the vessel goes (the first vessel left takes it).
    VesselRecord* focus() const { return focus_.vessel(); }
    void setFocus(VesselRecord& vessel) { focus_.change(&vessel); }

    // The one-line debug text modules write into (oapiDebugString).
    char* debugString() { return debugLine_.data(); }
    // Adds a "debug" event when the debug line differs from what it was at the last
    // look. Each step ends with one; a scenario run also looks after each action.
    void watchDebugLine();
    static constexpr std::size_t kDebugLineSize = 256;

    // What happened so far (docking, undocking, actions, dialogs, debug-line changes).
    EventLog& events() { return events_; }
    const EventLog& events() const { return events_; }

    Journal& journal() { return journal_; }
    const Journal& journal() const { return journal_; }
    ModuleLoader& modules() { return loader_; }

    // Plug-ins (the program starts them with plugins().start(); they end with the host),
    // the custom commands they register and the dialogs they open.
    Plugins& plugins() { return plugins_; }
    CustomCommands& customCommands() { return commands_; }
    Dialogs& dialogs() { return dialogs_; }
    // Which command opened each open dialog, for saving (see dialog_origins.h).
    DialogOrigins& dialogOrigins() { return dialogOrigins_; }
    // Ways a test makes the host behave as other hosts or situations would.
    HostSwitches& switches() { return switches_; }
    const HostSwitches& switches() const { return switches_; }

    // The vessels' visuals and mesh templates.
    Visuals& visuals() { return visuals_; }
    // Problems with input that did not stop the host (a malformed mesh file, for one),
    // each naming the file, the line and the problem, in the order met: the first ones,
    // each text once (see WarningList).
    const std::vector<std::string>& warnings() const { return warnings_.kept(); }
    const WarningList& warningList() const { return warnings_; }
    void warn(std::string text) { warnings_.add(std::move(text)); }

    // A module's call the host refuses (its value could not be built with, see
    // sim/records/vessel_geometry.h): noted here by the operation, which then changes
    // nothing. The first one noted stops the host at its next look, below.
    void refuseCall(const VesselRecord& vessel, const char* call, const std::string& problem);
    // The host's look at its vessels, made at the start of every step and between its
    // stages, after a vessel's creation callbacks, and by a scenario run after setting up
    // and at its end: throws ModuleCallError for a refused call, NonFiniteStateError
    // (naming the vessel, the part of its state and the time) for a vessel whose state is
    // not finite (run_errors.h).
    void checkVessels();

    // The modules that announced themselves through InitLib as they loaded, in that order:
    // the module's file and its version (yymmdd, from its GetModuleVersion; 0 without).
    struct ModuleNote {
        std::string file;
        int version = 0;
    };
    void noteModule(std::string file, int version) { modulesSeen_.push_back({std::move(file), version}); }
    const std::vector<ModuleNote>& modulesSeen() const { return modulesSeen_; }

private:
    // The stages of a step (host_step.cpp), in the order kStepStages lists them.
    void pluginsPreStep(const StepTimes& t);
    void vesselsPreStep(const StepTimes& t);
    void propagate(const StepTimes& t);
    void advanceClock(const StepTimes& t);
    void joinMeetingPorts(const StepTimes& t);
    void vesselsPostStep(const StepTimes& t);
    void moveCamera(const StepTimes& t);
    void updateVisuals(const StepTimes& t);
    void watchDebugLine(const StepTimes& t);
    void checkMotion(const StepTimes& t);

    // Also where the host stops a run whose memory has run out (memory_reserve.h).
    void throwRefusedCall()
    {
        throwIfMemoryRanOut();
        if (!refusedCall_.empty()) [[unlikely]]
            throwRefusedCallNow();
    }
    [[noreturn]] void throwRefusedCallNow();  // and forgets it
    // `step`: the step just taken, which the error names; null: the time now.
    void checkStates(const StepTimes* step) const;
    void applyConfiguration(VesselRecord& vessel);
    void checkNewName(const std::string& name) const;
    void forgetName(const VesselRecord& vessel);
    VesselRecord& instantiate(std::unique_ptr<VesselRecord> record, OvcInitFunc init);

    std::filesystem::path root_;
    HostOptions options_;
    ModuleLoader loader_;
    std::vector<std::unique_ptr<VesselRecord>> vessels_;
    PointerSet vesselHandles_;  // the records of vessels_, for isVessel
    // The records of vessels_ by the names they were created with: findVessel's answer
    // until a name has been handed out writable (HostCounters::namesHandedOut), a walk after that.
    std::unordered_map<std::string, VesselRecord*> byName_;
    SimClock clock_;
    double lastStep_ = 0.0;
    std::array<char, kDebugLineSize> debugLine_{};
    std::string debugLineSeen_;  // the debug line at the last look
    Journal journal_;
    EventLog events_;
    HostCounters counters_;  // its vessels' changes
    Propagator propagator_;
    BodyList bodies_;
    std::uint64_t bodiesListedAt_ = 0;    // counters_.links when the bodies were listed
    std::uint64_t bodiesMeasuredAt_ = 0;  // counters_.changes when they were measured
    CaptureMonitor capture_;
    Focus focus_;
    Camera camera_;
    Cockpit cockpit_;
    HostSwitches switches_;
    Plugins plugins_{root_};
    EventLogSink dialogEvents_{events_, clock_};  // dialog events into the log, at the simulation time
    Dialogs dialogs_{dialogEvents_};
    DialogOrigins dialogOrigins_{dialogs_};
    CustomCommands commands_{&dialogOrigins_};
    Visuals visuals_{root_ / "Meshes", [this](std::string text) { warn(std::move(text)); }};
    WarningList warnings_;
    std::vector<ModuleNote> modulesSeen_;
    std::string refusedCall_;  // the first refused call since the last look; empty for none
};

}  // namespace sim
