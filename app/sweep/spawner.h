// The spawner of a sweep's runs, in the process jobs.h forks for it: loads the scenario
// once, then forks a run for each command and reports each run's end. Private to jobs.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include <signal.h>

#include "app/sweep/plan.h"

namespace app::sweep {

// A command to the spawner: the run, then `pathLength` bytes of the path of the
// file its standard error goes to.
struct StartCommand {
    std::uint64_t run = 0;
    std::uint64_t pathLength = 0;
};

// A report from the spawner: a run ended, with its wait(2) status.
struct EndReport {
    std::uint64_t run = 0;
    std::int64_t status = 0;
};

// Serves the commands that come on the socket `channel`, at most `jobs` runs at a time (a
// command waits on the socket until one ends), and reports on it, until the sweep closes it
// or SIGTERM comes, then ends every run still going (SIGTERM) and waits for it. `runMask`:
// the signal mask the runs start with. Ends the process: never returns.
[[noreturn]] void serveRuns(const std::filesystem::path& root, const Plan& plan, const std::filesystem::path& dir,
                            unsigned jobs, int channel, const sigset_t& runMask);

// Reads or writes (a socket, without SIGPIPE) exactly `size` bytes, going on after signals
// and short counts: false at the end of the stream or on an error.
bool readAll(int fd, void* data, std::size_t size);
bool writeAll(int fd, const void* data, std::size_t size);

}  // namespace app::sweep
