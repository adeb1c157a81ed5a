/*
 * Turns the program's arguments into an Invocation with CLI11. parseCommandLine sets up the global
 * options and the subcommands, and each option writes straight into the matching options struct of
 * the Invocation. It then parses the arguments. CLI11's version and help exceptions become Version
 * or Help invocations that carry the text to print, and every other parse error becomes a
 * UsageError carrying a line from kUsage. After a successful parse, the command is chosen by which
 * subcommand was parsed, and the global --json is merged into that command's own flag or refused.
 */
#include "app/cli/command_line.h"

#include <map>

#include <CLI/CLI.hpp>

#include "app/cli/number_option.h"
#if VESKAR_SWEEP
#include "app/sweep/sweep_cli.h"
#endif
#include "sim/scenario/step_range.h"

namespace app {

namespace {

#ifndef VESKAR_VERSION
// This is the text --version prints when the build does not define the version.
#define VESKAR_VERSION "unknown"
#endif

// The usage line of each command, as the manual gives them.
const std::map<std::string, std::string> kUsage{
    {"", "veskar-sim [--root DIR] [--json] [COMMAND ...]; veskar-sim help [COMMAND]; veskar-sim --version"},
    {"run", "veskar-sim [--root DIR] run SCENARIO [--step S] [--until T] [--save FILE] [--json] [--csv FILE] "
            "[--plot FILE]"},
    {"inspect", "veskar-sim [--root DIR] inspect CLASS [--json]"},
    {"interactive", "veskar-sim [--root DIR] interactive [SCENARIO] [--step S] [--save FILE] [--paused]"},
    {"view", "veskar-sim [--root DIR] view [SCENARIO] [--step S] [--port N] [--listen ADDR] [--no-actions]"},
#if VESKAR_SWEEP
    {"sweep", kSweepUsage},
#endif
    {"help", "veskar-sim help [COMMAND]"},
};

// A numeric option's check, with the program's own messages; `shown` is what the help
// says of the value.
CLI::Validator inRange(NumberRange range, const char* shown)
{
    // A CLI11 validator accepts a value when its callable returns an empty string and rejects it
    // with any other string, which is the contract numberProblem keeps. The range is captured by
    // value, so the validator does not depend on the caller's copy.
    return CLI::Validator([range](std::string& text) { return numberProblem(text, range); }, shown);
}

// An output's file: a name, given, is never empty.
CLI::Validator fileName()
{
    // Only the empty name is refused here; whether the file can be written is checked by the
    // command before it simulates anything.
    return CLI::Validator([](std::string& text) { return text.empty() ? std::string("the file name is empty") : ""; },
                          "FILE");
}

// One range of steps for `run` and `interactive`, the host's.
const NumberRange kStepRange{sim::kMinStep, true, sim::kMaxStep, "s"};
const NumberRange kTimeRange{0.0, true, sim::kMaxTime, "s"};  // a run the step range can make

void addRunOptions(CLI::App& cmd, RunCommandOptions& run)
{
    cmd.add_option("SCENARIO", run.scenario, "scenario file, or a path below Scenarios/")->required();
    cmd.add_flag("--json", run.json, "the report as one JSON document");
    // The shown text "0.001 to 10" is written by hand apart from kStepRange, so it has to change
    // with the range.
    cmd.add_option("--step", run.step, "time step [s]")->check(inRange(kStepRange, "0.001 to 10"));
    cmd.add_option("--until", run.until, "end time [s] (default: the scenario's 'end' action, else 600)")
        ->check(inRange(kTimeRange, "0 to 1e9"));
    cmd.add_option("--save", run.save, "write the final state as a scenario to FILE")->check(fileName());
    cmd.add_option("--csv", run.csv, "write every vessel's track to FILE (CSV: a row per vessel and second, and at the end)")
        ->check(fileName());
    cmd.add_option("--plot", run.plot, "draw the run to FILE: the payload angle, the tether's swing, the orbits (PNG, needs gnuplot)")
        ->check(fileName());
}

#if VESKAR_WEB_VIEW

void addViewOptions(CLI::App& cmd, ViewOptions& view)
{
    cmd.add_option("SCENARIO", view.scenario,
                   "scenario file, or a path below Scenarios/ (default: the bundled payload release)");
    cmd.add_option("--step", view.step, "fixed time step [s]")->check(inRange(kStepRange, "0.001 to 10"));
    // Port 0 lets the system pick a free port.
    cmd.add_option("--port", view.port, "TCP port (default 0: a free one)")->check(CLI::Range(0, 65535));
    cmd.add_option("--listen", view.listen, "address to serve on (default 127.0.0.1; anything else is reachable by others)")
        ->check(CLI::ValidIPV4 | CLI::Validator([](std::string& a) { return a == "::1" || a == "::" ? "" : "not an address"; }, "ADDR"));
    cmd.add_flag("--no-actions", view.noActions, "leave the scenario's scripted actions out (but for those at its start)");
}
#endif

// The command the arguments name, for the usage line of a mistake ("" for none).
std::string commandMeant(const CLI::App& cli)
{
    // After parsing, get_subcommands() lists the parsed subcommands, and require_subcommand(0, 1)
    // allows at most one, so the first is the command meant.
    for (const CLI::App* sub : cli.get_subcommands())
        return sub->get_name();
    return "";
}

std::string usageOf(const std::string& command)
{
    const auto it = kUsage.find(command);
    // Any name without its own line, such as "" for a mistake made before a command, gets the
    // program's overall usage line.
    return "usage: " + (it == kUsage.end() ? kUsage.at("") : it->second);
}

}  // namespace

Invocation parseCommandLine(int argc, const char* const* argv, const std::filesystem::path& defaultRoot)
{
    Invocation inv;
    CLI::App cli{"veskar-sim: a headless host for the Veskar tether add-on.\n"
                 "Without a command it runs the bundled payload-release scenario."};
    cli.name("veskar-sim");
    // The command is optional; with none given, the default run is chosen at the end.
    cli.require_subcommand(0, 1);
    cli.fallthrough();  // the global options after a command too
    // The installation folder starts as the given default, and the existence check applies only
    // when --root is actually typed.
    std::string root = defaultRoot.string();
    cli.add_option("--root", root, "host installation folder (Modules/, Config/, Meshes/, Scenarios/)")
        ->check(CLI::ExistingDirectory);
    bool json = false;
    cli.add_flag("--json", json, "the report as one JSON document (the default run, run, inspect)");
    // --version makes parse throw CLI::CallForVersion, which is caught below before any other
    // check is reported.
    cli.set_version_flag("--version", std::string("veskar-sim ") + VESKAR_VERSION);

    CLI::App* runCmd = cli.add_subcommand("run", "run a scenario and report what happened");
    addRunOptions(*runCmd, inv.run);
    CLI::App* inspectCmd = cli.add_subcommand("inspect", "create one vessel of a class and show what it declared");
    inspectCmd->add_option("CLASS", inv.inspect.className, "vessel class name")->required();
    inspectCmd->add_flag("--json", inv.inspect.json, "one JSON document instead of text");
#if VESKAR_INTERACTIVE
    CLI::App* interactiveCmd =
        cli.add_subcommand("interactive", "run a scenario live in the terminal, without its scripted actions");
    interactiveCmd->add_option("SCENARIO", inv.interactive.scenario,
                               "scenario file, or a path below Scenarios/ (default: the bundled payload release)");
    interactiveCmd->add_option("--step", inv.interactive.step, "fixed time step [s]")
        ->check(inRange(kStepRange, "0.001 to 10"));
    interactiveCmd->add_option("--save", inv.interactive.save,
                               "the file offered for saving the state on quitting (default: <scenario>-saved.scn)")
        ->check(fileName());
    interactiveCmd->add_flag("--paused", inv.interactive.paused, "start with the simulation paused");
#endif
#if VESKAR_WEB_VIEW
    CLI::App* viewCmd = cli.add_subcommand("view", "run a scenario live and serve it to a browser (prints the URL to open)");
    addViewOptions(*viewCmd, inv.view);
#endif
#if VESKAR_SWEEP
    // This registers the sweep subcommands on cli and must stay alive until take() reads them
    // after parsing.
    SweepCommandLine sweepCmd(cli, inv.sweep);
#endif
    CLI::App* helpCmd = cli.add_subcommand("help", "show the help of the program or of one command");
    std::string topic;
    helpCmd->add_option("COMMAND", topic, "the command");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForVersion& e) {
        // A newline is added because main prints the text exactly as it is stored.
        inv.command = Invocation::Command::Version;
        inv.text = e.what();
        inv.text += "\n";
        return inv;
    } catch (const CLI::CallForHelp&) {
        // "run --help" shows the help of run, while a bare --help shows the program's help.
        const std::string meant = commandMeant(cli);
        inv.command = Invocation::Command::Help;
        inv.text = meant.empty() ? cli.help() : cli.get_subcommand(meant)->help();
        return inv;
    } catch (const CLI::ParseError& e) {
        // Unknown options, failed validators and a missing SCENARIO all end up here; main prints
        // the message with this usage line and exits with kExitUsage.
        throw UsageError(e.what(), usageOf(commandMeant(cli)));
    }

    // The root is copied only after a successful parse, so it has passed the existence check
    // whenever it was given.
    inv.root = root;
    if (helpCmd->parsed()) {
        inv.command = Invocation::Command::Help;
        if (topic.empty()) {
            // The program's own help (cli.help() would give the selected command's).
            inv.text = cli.get_formatter()->make_help(&cli, cli.get_name(), CLI::AppFormatMode::Normal);
        } else {
            // Called with a filter, get_subcommands searches every registered subcommand, not only
            // the parsed one, so "help view" finds view even though view was not run.
            const auto subs = cli.get_subcommands([&](CLI::App* s) { return s->get_name() == topic; });
            if (subs.empty())
                throw UsageError("'" + topic + "' is not a command (run, inspect, interactive, view, help)", usageOf("help"));
            inv.text = subs.front()->help();
        }
        return inv;
    }
#if VESKAR_SWEEP
    // take returns true and fills inv when a sweep subcommand was parsed, so the checks below are
    // skipped for it.
    if (sweepCmd.take(inv, json))
        return inv;
#endif
    if (runCmd->parsed()) {
        inv.command = Invocation::Command::Run;
        // --json counts whether it was given before or after the command.
        inv.run.json = inv.run.json || json;
    } else if (inspectCmd->parsed()) {
        inv.command = Invocation::Command::Inspect;
        inv.inspect.json = inv.inspect.json || json;
#if VESKAR_INTERACTIVE
    } else if (interactiveCmd->parsed()) {
        // The global --json is accepted by the parser for every command, so commands that print no
        // report have to refuse it here.
        if (json)
            throw UsageError("--json has no meaning for the interactive view", usageOf("interactive"));
        inv.command = Invocation::Command::Interactive;
#endif
#if VESKAR_WEB_VIEW
    } else if (viewCmd->parsed()) {
        if (json)
            throw UsageError("--json has no meaning for the web view", usageOf("view"));
        inv.command = Invocation::Command::View;
#endif
    } else {
        // With no command, the run options are reset to their defaults; the empty scenario makes
        // runScenario use the bundled default scenario, and only the global --json applies.
        inv.command = Invocation::Command::DefaultRun;
        inv.run = RunCommandOptions{};
        inv.run.json = json;
    }
    return inv;
}

}  // namespace app
