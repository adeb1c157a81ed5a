#include "sim/scenario/scenario_state.h"

#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "sim/base/errors.h"
#include "sim/base/text_parse.h"
#include "sim/core/run_errors.h"
#include "sim/api/vessel_defaults.h"

namespace sim {

namespace {

VesselRecord& create(Host& host, const Scenario& s, const ScenarioVessel& sv)
{
    try {
        return host.createVessel(sv.name, sv.className);
    } catch (const ModuleCallError& e) {  // names the vessel and its class itself
        throw InputError(s.file, sv.line, e.what());
    } catch (const std::bad_alloc&) {
        throw;  // the run's memory, not the vessel's class: the program says so, naming the scenario
    } catch (const std::exception& e) {
        throw InputError(s.file, sv.line,
                         "vessel " + excerpt(sv.name) + " of class " + excerpt(sv.className) + ": " + e.what());
    }
}

// The entry's state through the vessel's own callbacks, as the host reads a scenario:
// the entry into a status record (clbkLoadStateEx), the record onto the vessel
// (clbkSetStateEx); then the propellant and thruster levels.
void applyState(const Scenario& s, const ScenarioVessel& sv, VesselRecord& v)
{
    VESSELSTATUS2 status{};
    status.version = 2;
    FILEHANDLE entry = const_cast<ScenarioVessel*>(&sv);
    if (VESSEL2* cb = v.callbacks()) {
        cb->clbkLoadStateEx(entry, &status);
        cb->clbkSetStateEx(&status);
    } else {
        loadDefaultState(entry, &status);
        applyDefaultState(v, &status);
    }
    for (const auto& [index, level] : sv.propellantLevels) {
        if (index >= static_cast<int>(v.propellants.size()))
            throw InputError(s.file, sv.propellantLine,
                             excerpt(sv.name) + " has no propellant resource " + std::to_string(index));
        HostPropellant& tank = *v.propellants[static_cast<std::size_t>(index)];
        tank.setMass(level * tank.maxMass);
    }
    for (const auto& [index, level] : sv.thrusterLevels) {
        if (index >= static_cast<int>(v.thrusters.size()))
            throw InputError(s.file, sv.thrusterLine, excerpt(sv.name) + " has no thruster " + std::to_string(index));
        v.thrusters[static_cast<std::size_t>(index)]->level = level;
    }
}

// The records made for the scenario's vessels, by the names the scenario gave them: a
// module may rename its vessel as it is made, which then is still the one the scenario means.
class MadeVessels {
public:
    explicit MadeVessels(const Scenario& s) : scenario_(s) { records_.reserve(s.vessels.size()); }
    void add(VesselRecord& record)
    {
        byName_.emplace(scenario_.vessels[records_.size()].name, records_.size());
        records_.push_back(&record);
    }
    VesselRecord& at(std::size_t i) const { return *records_[i]; }
    // Null when the scenario has no vessel of that name.
    VesselRecord* named(const std::string& name) const
    {
        const auto it = byName_.find(name);
        return it == byName_.end() ? nullptr : records_[it->second];
    }

private:
    const Scenario& scenario_;
    std::vector<VesselRecord*> records_;  // in the scenario's order
    std::unordered_map<std::string, std::size_t> byName_;
};

void joinPorts(Host& host, const Scenario& s, const MadeVessels& made)
{
    for (std::size_t i = 0; i < s.vessels.size(); ++i) {
        const ScenarioVessel& sv = s.vessels[i];
        for (const auto& d : sv.docks) {
            VesselRecord& a = made.at(i);
            VesselRecord* mate = made.named(d.mate);
            if (!mate)
                throw InputError(s.file, d.line, "no vessel " + excerpt(d.mate) + " in the scenario to dock to");
            VesselRecord& b = *mate;
            if (d.port >= static_cast<int>(a.docks.size()))
                throw InputError(s.file, d.line, excerpt(a.name()) + " has no docking port " + std::to_string(d.port));
            if (d.matePort >= static_cast<int>(b.docks.size()))
                throw InputError(s.file, d.line, excerpt(b.name()) + " has no docking port " + std::to_string(d.matePort));
            HostDock& pa = *a.docks[static_cast<std::size_t>(d.port)];
            HostDock& pb = *b.docks[static_cast<std::size_t>(d.matePort)];
            if (pa.mate == &pb)
                continue;  // joined from the mate's side already
            if (!host.dock(pa, pb))
                throw InputError(s.file, d.line, "cannot dock " + excerpt(a.name()) + " port " + std::to_string(d.port) +
                                                     " to " + excerpt(b.name()) + " port " + std::to_string(d.matePort));
        }
    }
}

}  // namespace

void loadScenario(Host& host, const Scenario& s)
{
    MadeVessels made(s);
    for (const ScenarioVessel& sv : s.vessels) {
        VesselRecord& v = create(host, s, sv);
        made.add(v);
        applyState(s, sv, v);
    }
    joinPorts(host, s, made);
    host.finishCreation();
    if (!s.focus.empty()) {
        VesselRecord* focus = made.named(s.focus);
        if (!focus)
            throw InputError(s.file, s.focusLine, "no vessel " + excerpt(s.focus) + " in the scenario to focus on");
        host.setFocus(*focus);
    }
    if (!s.camera.given || s.camera.follow) {
        const VesselRecord* f = host.focus();
        host.followFocus(s.camera.given ? s.camera.offset : VECTOR3{0.0, 0.0, f ? 2.0 * f->size : 0.0});
    } else {
        host.camera().place(s.camera.position);
    }
}

Scenario captureScenario(Host& host, const Scenario& original, const std::vector<ScenarioAction>& pending)
{
    Scenario s;
    s.file = original.file;
    s.description = original.description;
    s.system = original.system;
    s.mjd = host.mjd();
    s.focus = host.focus() ? host.focus()->name() : "";
    s.camera.given = true;
    s.camera.follow = host.camera().follows();
    s.camera.offset = host.camera().offsetGlobal();
    s.camera.position = host.camera().posGlobal();
    for (std::size_t i = 0; i < host.vesselCount(); ++i) {
        VesselRecord& v = *host.vesselAt(i);
        ScenarioVessel sv;
        sv.name = v.name();
        sv.className = v.className();
        // The vessel writes its own entry (clbkSaveState); the host's default fills it.
        if (VESSEL2* cb = v.callbacks())
            cb->clbkSaveState(&sv);
        else
            saveDefaultState(v, &sv);
        s.vessels.push_back(std::move(sv));
    }
    // The open dialogs come back first, at the saved scenario's start: for each, the
    // command that opened it, then the clicks that put its buttons' captions where they are.
    for (const DialogRestore& r : host.dialogOrigins().restoring()) {
        s.actions.push_back({0.0, 0, CommandAction{ActionText(r.command)}, {}});
        for (int id : r.clicks)
            s.actions.push_back({0.0, 0, ClickAction{id}, {}});
    }
    for (ScenarioAction a : pending) {
        a.time = std::max(0.0, a.time - host.simTime());
        s.actions.push_back(std::move(a));
    }
    return s;
}

}  // namespace sim
