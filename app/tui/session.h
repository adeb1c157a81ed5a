// The terminal view's session: the live session (app/live) driven by the user's keys, with
// the terminal's own custom command list and quit prompt, seen through view models. No
// terminal in here: the caller reads the clock and the keys and draws.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/live/session.h"
#include "app/tui/keys.h"
#include "app/live/view_model.h"
#include "sim/scenario/scenario_run.h"

namespace app::tui {

struct SessionOptions {
    double step = 0.1;                // the fixed physics step [s of simulation]
    std::filesystem::path saveFile;   // offered when quitting
    bool paused = false;              // at the start
};

constexpr int kTimeAccelerations[] = {1, 10, 100, 1000};
using live::kLongestCatchUp;

// The scenario as a session runs it: the user acts here, not the script, so of its
// actions only those at time 0 stay (with them a saved scenario reopens its dialogs), and
// no end.
using live::startingActionsOnly;

class Session {
public:
    // `run` is stepped from its host's current time; it outlives the session. The run's
    // actions due now are carried out first.
    Session(sim::ScenarioRun& run, SessionOptions options);

    // Steps as much simulation time as `wallSeconds` of real time make at the current
    // acceleration, in whole steps, carrying the remainder over to the next call. Nothing
    // while paused or while the quit prompt is open. Once `outOfTime` says so, the rest is
    // dropped and the view shows that the simulation fell behind.
    void advance(double wallSeconds, const std::function<bool()>& outOfTime = {});

    void press(const Key& key);

    ViewModel view();

    // The user quit: after saving, or choosing not to.
    bool finished() const { return finished_; }
    // Where the state was saved on quitting; empty when it was not.
    const std::filesystem::path& savedTo() const { return savedTo_; }

    int timeAcceleration() const { return kTimeAccelerations[acceleration_]; }
    bool paused() const { return live_.paused(); }

private:
    void pressInView(const Key& key);
    void pressInMenu(const Key& key);
    void pressInPrompt(const Key& key);
    void quit();

    sim::ScenarioRun& run_;
    SessionOptions options_;
    live::Session live_;
    int acceleration_ = 0;  // into kTimeAccelerations
    std::optional<CommandMenu> menu_;
    std::optional<QuitPrompt> prompt_;
    bool finished_ = false;
    std::filesystem::path savedTo_;
};

}  // namespace app::tui
