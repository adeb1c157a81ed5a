// A live session: a scenario's run stepped in real time (or faster) at a fixed step, and
// what a person does to it: pause, time acceleration, focus, custom commands, dialog
// clicks, keys to the focus vessel, the camera, saving. No view in here: the terminal view
// and the web view read the host and draw.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "host/platform.h"
#include "host/vector.h"
#include "sim/scenario/scenario_run.h"

namespace app::live {

struct SessionOptions {
    double step = 0.1;             // the fixed physics step [s of simulation]
    bool paused = false;           // at the start
    bool scriptedActions = false;  // carry out the scenario's actions at their times
};

constexpr double kMinTimeAcceleration = 1.0;
constexpr double kMaxTimeAcceleration = 100000.0;
// The longest stretch of real time one advance() catches up with [s].
constexpr double kLongestCatchUp = 1.0;

// The scenario as a session run by the person alone runs it: of its actions only those at
// time 0 stay (with them a saved scenario reopens its dialogs), and no end.
sim::Scenario startingActionsOnly(sim::Scenario scenario);
// The scenario with its scripted actions but without an end: a live session goes on.
sim::Scenario withoutEnd(sim::Scenario scenario);

class Session {
public:
    // `run` is stepped from its host's current time; it outlives the session. The run's
    // actions due now are carried out first.
    Session(sim::ScenarioRun& run, SessionOptions options);

    // Steps as much simulation time as `wallSeconds` of real time make at the current
    // acceleration, in whole steps, carrying the remainder over to the next call. Nothing
    // while paused. Once `outOfTime` says so, the rest is dropped and behind() says so.
    void advance(double wallSeconds, const std::function<bool()>& outOfTime = {});
    // Forgets the simulation time owed (while a view holds the clock still).
    void holdStill() { owed_ = 0.0; }
    bool behind() const { return behind_; }

    double timeAcceleration() const { return acceleration_; }
    // Throws std::invalid_argument outside kMinTimeAcceleration..kMaxTimeAcceleration.
    void setTimeAcceleration(double value);
    bool paused() const { return paused_; }
    void setPaused(bool paused) { paused_ = paused; }

    // The focus to the next vessel, in creation order.
    void switchFocus();
    // The focus to the vessel of that name (as the host holds it); false when none has it.
    bool focusOn(const std::string& name);
    // Runs the custom command at `index` of the host's list; false when there is none.
    bool runCommand(std::size_t index);
    // Runs the first custom command with that label; false when none has it.
    bool runCommand(const std::string& label);
    // A click on a control of the topmost open dialog; false when there is no dialog or
    // the control takes no click.
    bool click(int controlId);
    // Enter or Esc on the topmost open dialog; false when none is open.
    bool pressEnterOnDialog();
    bool pressEscapeOnDialog();
    // Presses and releases `scanCode` on the focus vessel; false without a focus.
    bool tapVesselKey(DWORD scanCode);
    // The camera follows the focus at `offsetGlobal` [m, global frame]; it leaves the
    // virtual cockpit, if the camera sat there.
    void setCameraOffset(const VECTOR3& offsetGlobal);
    // Sits the camera at the focus vessel's virtual-cockpit station `station` (the host's
    // request, clbkLoadVC): the camera then stays at the position the module gave
    // (SetCameraOffset, vessel frame) as the vessel turns, until the camera is moved or the
    // focus changes. False without a focus or when the vessel refuses the station.
    bool enterCockpit(int station);
    // Whether the camera sits at a virtual-cockpit station of the focus vessel.
    bool inCockpit();
    // Why the state may not be saved to `file` (it is the scenario, read-only, ...: see
    // checkOutputs); empty when it may.
    std::string saveRefusal(const std::filesystem::path& file);
    // Saves the state as a scenario to `file`, whole or not at all, replacing a file there;
    // why it was refused or failed (the file named as given), empty when saved.
    std::string save(const std::filesystem::path& file);

    sim::ScenarioRun& run() { return run_; }
    sim::Host& host() { return run_.host(); }

private:
    void stepOnce();
    // Puts the camera at the cockpit station it sits at, as the vessel now lies.
    void seatCamera();

    sim::ScenarioRun& run_;
    SessionOptions options_;
    double acceleration_ = 1.0;
    bool paused_ = false;
    bool behind_ = false;
    double owed_ = 0.0;  // simulation time due but not yet stepped [s]
    bool seated_ = false;  // the camera sits at the host's cockpit station
};

}  // namespace app::live
