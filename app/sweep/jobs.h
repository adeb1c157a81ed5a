// The processes of a sweep's runs (POSIX). A spawner, forked from the sweep before it loads
// any module, loads the sweep's scenario once; each run is a process forked from the
// spawner, so that every run starts from the scenario and modules just as loaded, in a copy
// of its own (a module's state never leaks between runs, and a run that crashes takes no
// other with it), without starting the program, loading its libraries and modules and
// reading the scenario again. The spawner and the runs are in a process group of their
// own, so that a terminal's Ctrl-C reaches the sweep alone, which ends them itself; they
// end with the sweep when it dies (killed, say), so that none goes on writing into the
// folder unwatched. The stop signals and the ends of runs are waited for together, so that
// neither is missed.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <signal.h>
#include <sys/types.h>

#include "app/sweep/plan.h"

namespace app::sweep {

struct Ended {
    std::size_t run = 0;
    bool ok = false;      // exited with status 0
    std::string message;  // otherwise: how it ended, and the last line it wrote to stderr
};

class Jobs {
public:
    // Blocks the stop signals (SIGINT, SIGTERM, SIGHUP; those the program was started with
    // ignored stay ignored) until destruction, so that waitNext hears them, and starts the
    // spawner, which runs at most `jobs` runs at a time, writing their rows into `dir`.
    // Throws std::runtime_error.
    Jobs(const std::filesystem::path& root, const Plan& plan, const std::filesystem::path& dir, unsigned jobs);
    ~Jobs();
    Jobs(const Jobs&) = delete;
    Jobs& operator=(const Jobs&) = delete;

    // Starts run `run`, its standard error to `messages`, as soon as the spawner has room:
    // runs given ahead wait there, so that a run's end starts the next without a round trip
    // through this process. Throws std::runtime_error.
    void start(std::size_t run, const std::filesystem::path& messages);
    // The runs started and not ended (running, or waiting at the spawner).
    std::size_t running() const { return running_.size(); }
    // Whether to give another run now: as many wait as run.
    bool hasRoom() const { return running_.size() < 2 * std::size_t{jobs_}; }
    // Waits until a run ends (returned) or a stop signal comes (nullopt; stopSignal() says
    // which). Throws std::runtime_error when the spawner is gone.
    std::optional<Ended> waitNext();
    int stopSignal() const { return stop_; }
    // Ends every run still going (SIGTERM, through the spawner) and waits for them.
    void stopAll();

private:
    unsigned jobs_;
    pid_t spawner_ = -1;
    int channel_ = -1;   // with the spawner: the runs to start, the runs that ended
    int stops_ = -1;     // the stop signals (signalfd)
    std::map<std::size_t, std::filesystem::path> running_;  // run → its messages file
    sigset_t waited_{}, before_{};
    int stop_ = 0;
};

}  // namespace app::sweep
