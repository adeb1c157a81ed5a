// veskar-sim view: a scenario run live and served to a browser (and to scripts) over HTTP,
// with its scripted actions unless told otherwise.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

namespace app {

struct ViewOptions {
    std::string scenario;               // file, or a path below Scenarios/; empty: the default scenario
    double step = 0.1;                  // the fixed physics step [s]
    int port = 0;                       // 0: a free port
    std::string listen = "127.0.0.1";   // the address served
    bool noActions = false;             // only the actions at time 0, as the terminal view has it
};

// Prints the page's address with its token as the first line of `out`, then serves until
// SIGINT, SIGTERM or SIGHUP; `err` hears a warning when the address is not a loopback one.
// Returns the exit code; throws on bad input, before serving.
int runView(const std::filesystem::path& root, const ViewOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
