// veskar-sim: the headless host's command-line program.

#include <exception>
#include <filesystem>
#include <iostream>
#include <new>
#include <string>

#include "app/cli/command_line.h"
#include "app/cli/commands.h"
#include "app/cli/install_root.h"
#include "sim/base/memory_reserve.h"
#include "sim/base/shown_text.h"

namespace {

// What the command was given to read, for a failure that no reader named.
std::string inputOf(const app::Invocation& inv)
{
    using Command = app::Invocation::Command;
    // An empty name means the bundled default scenario; any other name is shortened by excerpt
    // before it is shown.
    const auto scenario = [](const std::string& s) { return s.empty() ? std::string("the default scenario") : sim::excerpt(s); };
    switch (inv.command) {
    case Command::Inspect: return "class " + sim::excerpt(inv.inspect.className);
    case Command::Sweep: return "the sweep file " + sim::excerpt(inv.sweep.file);
    case Command::Run:
    case Command::DefaultRun: return scenario(inv.run.scenario);
#if VESKAR_INTERACTIVE
    case Command::Interactive: return scenario(inv.interactive.scenario);
#endif
#if VESKAR_WEB_VIEW
    case Command::View: return scenario(inv.view.scenario);
#endif
    // Help, Version and SweepMerge land here, as do commands left out of the build.
    default: return "the command line";
    }
}

}  // namespace

int main(int argc, char** argv)
{
    sim::holdMemoryReserve();
    app::Invocation inv;
    try {
        // A mistake on the command line is reported before anything runs, and the message is
        // printed with the usage line of the command meant.
        inv = app::parseCommandLine(argc, argv, app::programFolder());
    } catch (const app::UsageError& e) {
        std::cerr << "veskar-sim: " << sim::shownText(e.what(), sim::kShownMessageLength) << "\n" << e.usage() << "\n";
        return app::kExitUsage;
    }

    using Command = app::Invocation::Command;
    try {
        switch (inv.command) {
        case Command::Help:
        case Command::Version: std::cout << inv.text; return 0;
        case Command::Inspect: return app::runInspect(inv.root, inv.inspect, std::cout);
        case Command::Run:
        case Command::DefaultRun: return app::runScenario(inv.root, inv.run, std::cout);
#if VESKAR_INTERACTIVE
        case Command::Interactive: return app::runInteractive(inv.root, inv.interactive, std::cout);
#else
        // Commands that are not built are never produced by the parser, since their subcommands
        // are not registered; the switch still names them, and they fall through to the usage exit
        // code.
        case Command::Interactive: break;
#endif
#if VESKAR_WEB_VIEW
        case Command::View: return app::runView(inv.root, inv.view, std::cout, std::cerr);
#else
        case Command::View: break;
#endif
#if VESKAR_SWEEP
        case Command::Sweep: return app::runSweep(inv.root, inv.sweep, std::cout, std::cerr);
        case Command::SweepMerge: return app::mergeSweep(inv.sweep, std::cout, std::cerr);
#else
        case Command::Sweep:
        case Command::SweepMerge: break;
#endif
        }
        // This exit code is reached only through the break cases above.
        return app::kExitUsage;
    } catch (const std::bad_alloc&) {
        // A reader names its file itself (sim::guardedRead); this is the run's own memory.
        std::cerr << "veskar-sim: error: out of memory with " << inputOf(inv)
                  << ": the run needs more memory than the system gives it\n";
        // This handler must come before the std::exception handler, because std::bad_alloc derives
        // from std::exception and would otherwise be caught there.
        return app::kExitInputError;
    } catch (const std::exception& e) {
        // The message names files and quotes their text: shown, never as raw bytes.
        std::cerr << "veskar-sim: error: " << sim::shownText(e.what(), sim::kShownMessageLength) << "\n";
        // Every other failure, including an InputError from findScenario, exits with code 1.
        return app::kExitInputError;
    }
}
