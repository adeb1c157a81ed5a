// The program's command line: what the user asked for, parsed with CLI11, and the usage
// lines and help texts shown with a mistake.
//
// Exit codes: 0 done, 1 a problem with the input or the run (named with its file), 2 a
// mistake on the command line (the message and the command's usage line on stderr).
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/cli/commands.h"
#include "app/sweep/sweep_command.h"
#if VESKAR_INTERACTIVE
#include "app/tui/interactive_command.h"
#endif
#if VESKAR_WEB_VIEW
#include "app/web/view_command.h"
#endif

namespace app {

constexpr int kExitInputError = 1;
constexpr int kExitUsage = 2;

struct Invocation {
    enum class Command { DefaultRun, Run, Inspect, Interactive, View, Sweep, SweepMerge, Help, Version };
    Command command = Command::DefaultRun;
    std::filesystem::path root;  // the installation folder
    RunCommandOptions run;       // the default run's and `run`'s options
    InspectOptions inspect;
    SweepOptions sweep;          // sweep, sweep merge
#if VESKAR_INTERACTIVE
    InteractiveOptions interactive;
#endif
#if VESKAR_WEB_VIEW
    ViewOptions view;
#endif
    std::string text;            // for Help and Version: what to print
};

// A mistake on the command line: the message, and the usage line of the command meant.
class UsageError : public std::runtime_error {
public:
    UsageError(const std::string& message, std::string usage) : std::runtime_error(message), usage_(std::move(usage)) {}
    const std::string& usage() const { return usage_; }

private:
    std::string usage_;
};

// Parses the arguments. `defaultRoot` is the program's own folder. The global options
// (--root, and --json for the commands that print a report) may come before or after
// the command. Throws UsageError.
Invocation parseCommandLine(int argc, const char* const* argv, const std::filesystem::path& defaultRoot);

}  // namespace app
