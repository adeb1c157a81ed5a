// The live session of the web view on a thread of its own: stepped in real time at its
// time acceleration, while requests read frames from it and act on it under one lock,
// each holding it only as long as one frame or one action takes. A module error in the
// run (a refused call, a state no longer finite) stops the stepping, as it stops the
// terminal view, and every frame says why.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "app/live/session.h"
#include "app/web/actions.h"

namespace app::web {

class LiveRunner {
public:
    // Throws as live::Session does (a step the scenario's spins do not allow...).
    LiveRunner(sim::ScenarioRun& run, live::SessionOptions options);
    ~LiveRunner();
    LiveRunner(const LiveRunner&) = delete;
    LiveRunner& operator=(const LiveRunner&) = delete;

    // Starts stepping; stop() (and the destructor) ends it and waits for the thread.
    void start();
    void stop();
    // Stops stepping and refuses every action from now on, once the one in hand (a save,
    // say) is done.
    void close();

    // One frame, as JSON text (frame_json.h): built afresh only when the session has
    // changed since the last (a step, an action), so that many clients cost one frame.
    std::string frame();
    // The geometry of a mesh a visual holds now, as JSON text (mesh_json.h); empty when
    // none holds it.
    std::string mesh(const std::string& name);
    // Carries out one action (actions.h); refused once the run has stopped on an error.
    ActionResult act(const std::string& body);

    // Calls `f` with the session under the lock (for tests).
    template <typename F>
    auto withSession(F&& f)
    {
        const std::lock_guard lock(mutex_);
        ++changes_;
        return f(session_);
    }

private:
    void loop();
    void stepFor(double wallSeconds);

    std::mutex mutex_;
    live::Session session_;
    std::string runError_;  // why the run stopped; empty while it runs
    std::condition_variable wake_;
    bool stopping_ = false;
    bool closed_ = false;  // no more actions
    std::uint64_t changes_ = 1;     // raised by every step and action
    std::uint64_t framed_ = 0;      // `changes_` when `frame_` was built
    std::string frame_;
    std::thread thread_;
};

}  // namespace app::web
