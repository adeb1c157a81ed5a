// The processes of a sweep's runs (POSIX): each run is the program itself started again
// (`veskar-sim --root ROOT sweep-run DIR RUN`, no shell, nothing the sweep file names), in
// a process group of its own so that a terminal's Ctrl-C reaches the sweep alone, which
// ends its runs itself; ended by the system when the sweep dies (killed, say), so that
// none goes on writing into the folder unwatched. The stop signals and the ends of runs
// are waited for together, so that neither is missed.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <signal.h>
#include <sys/types.h>

namespace app::sweep {

struct Ended {
    std::size_t run = 0;
    bool ok = false;      // exited with status 0
    std::string message;  // otherwise: how it ended, and the last line it wrote to stderr
};

class Jobs {
public:
    // Blocks the stop signals (SIGINT, SIGTERM, SIGHUP; those the program was started with
    // ignored stay ignored) and SIGCHLD until destruction, so that waitNext hears them.
    Jobs(std::filesystem::path program, std::filesystem::path root, std::filesystem::path dir);
    ~Jobs();
    Jobs(const Jobs&) = delete;
    Jobs& operator=(const Jobs&) = delete;

    // Starts run `run`, its standard error to `messages`. Throws std::runtime_error.
    void start(std::size_t run, const std::filesystem::path& messages);
    std::size_t running() const { return running_.size(); }
    // Waits until a run ends (returned) or a stop signal comes (nullopt; stopSignal() says
    // which).
    std::optional<Ended> waitNext();
    int stopSignal() const { return stop_; }
    // Ends every run still going (SIGTERM) and waits for them.
    void stopAll();

private:
    std::filesystem::path program_, root_, dir_;
    std::map<pid_t, std::pair<std::size_t, std::filesystem::path>> running_;  // run, messages file
    sigset_t waited_{}, before_{};
    int stop_ = 0;
};

}  // namespace app::sweep
