// veskar-sim: the headless host's command-line program.

#include <exception>
#include <iostream>

#include "app/command_line.h"
#include "app/commands.h"
#include "app/install_root.h"
#include "sim/base/shown_text.h"

// Invocation is declared outside the first try so the command dispatch below can use the parsed
// result.
int main(int argc, char** argv)
{
    app::Invocation inv;
    try {
        inv = app::parseCommandLine(argc, argv, app::programFolder());
    } catch (const app::UsageError& e) {
        // The message is passed through shownText, limited to kShownMessageLength, and is followed
        // by the usage text; parse failures exit with kExitUsage.
        std::cerr << "veskar-sim: " << sim::shownText(e.what(), sim::kShownMessageLength) << "\n" << e.usage() << "\n";
        return app::kExitUsage;
    }

    using Command = app::Invocation::Command;
    try {
        switch (inv.command) {
        case Command::Help:
        // Help and Version only print their prepared text and succeed.
        case Command::Version: std::cout << inv.text; return 0;
        case Command::Inspect: return app::runInspect(inv.root, inv.inspect, std::cout);
        case Command::Run:
        case Command::DefaultRun: return app::runScenario(inv.root, inv.run, std::cout);
#if VESKAR_INTERACTIVE
        case Command::Interactive: return app::runInteractive(inv.root, inv.interactive, std::cout);
#else
        // Without interactive support, this command leaves the switch and ends with kExitUsage.
        case Command::Interactive: break;
#endif
        }
        return app::kExitUsage;
    } catch (const std::exception& e) {
        // The message names files and quotes their text: shown, never as raw bytes.
        std::cerr << "veskar-sim: error: " << sim::shownText(e.what(), sim::kShownMessageLength) << "\n";
        // Any std::exception a command throws becomes kExitInputError.
        return app::kExitInputError;
    }
}
