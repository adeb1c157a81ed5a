// The program's command line as users type it: version and help, global options before or
// after the command, and mistakes, which exit 2 with the message and the command's usage.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/program.h"

// Each help page is checked only for one telling fragment, so other wording in the help can change
// without breaking the test; help asked for as a command, as a flag alone, or as a flag after a
// command must all exit 0.
TEST(CommandLine, VersionAndHelp)
{
    const ProgramResult version = runProgram("--version");
    EXPECT_EQ(version.exitCode, 0);
    // The whole output is compared: the program name, the version the build passes in as a macro,
    // one newline, and nothing else.
    EXPECT_EQ(version.output, "veskar-sim " VESKAR_VERSION "\n");

    const struct {
        const char* args;
        const char* words;
    } cases[] = {
        {"help", "Usage: veskar-sim [OPTIONS] [SUBCOMMAND]"},
        {"help run", "Usage: run [OPTIONS] SCENARIO"},
        {"help inspect", "CLASS"},
        {"run --help", "--until"},
        {"--help", "interactive"},
    };
    for (const auto& c : cases) {
        const ProgramResult r = runProgram(c.args);
        EXPECT_EQ(r.exitCode, 0) << c.args;
        // A failure prints the arguments and the whole output, so it is clear which help page
        // lacked its fragment.
        EXPECT_NE(r.output.find(c.words), std::string::npos) << c.args << ": " << r.output;
    }
}

// The global options --root and --json must be taken in any position: here root first, root last,
// json before the command with root last, and both before the command.
TEST(CommandLine, GlobalOptionsBeforeOrAfterTheCommand)
{
    const std::string root = "--root " VESKAR_BUILD_TREE;
    for (const std::string& args : {root + " inspect QRM_Shade --json", "inspect QRM_Shade --json " + root,
                                   "--json inspect QRM_Shade " + root, root + " --json inspect QRM_Shade"}) {
        const ProgramResult r = runProgram(args, false);
        EXPECT_EQ(r.exitCode, 0) << args << ": " << r.output;
        // rfind from position 0 checks only that the output starts with '{', so the JSON report
        // has to be the very first thing written, with no text before it.
        EXPECT_EQ(r.output.rfind("{", 0), 0u) << args << ": not a JSON report: " << r.output;
    }
}

// A usage mistake exits 2 and prints both a message naming the mistake and the usage of the
// command meant; for example 'run a b' gets the usage of run, not the top-level one.
TEST(CommandLine, MistakesExitTwoWithTheUsageOfTheCommandMeant)
{
    const struct {
        const char* args;
        const char* message;
        const char* usage;
    } cases[] = {
        {"run", "SCENARIO is required", "usage: veskar-sim [--root DIR] run SCENARIO"},
        {"run QRM/shade-burn.scn --step x", "--step: 'x' is not a number", "usage: veskar-sim [--root DIR] run"},
        {"run a b", "not expected: b", "usage: veskar-sim [--root DIR] run"},
        {"inspect", "CLASS is required", "usage: veskar-sim [--root DIR] inspect CLASS"},
        {"inspect QRM_Shade --root /nonexistent-folder", "Directory does not exist", "inspect CLASS"},
        {"bogus", "not expected: bogus", "usage: veskar-sim [--root DIR] [--json] [COMMAND ...]"},
        {"help bogus", "'bogus' is not a command", "usage: veskar-sim help [COMMAND]"},
        {"interactive --json", "--json has no meaning for the interactive view", "interactive [SCENARIO]"},
        {"--frobnicate", "--frobnicate", "usage: veskar-sim"},
    };
    for (const auto& c : cases) {
        const ProgramResult r = runProgram(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args << ": " << r.output;
        // Message and usage are looked for as substrings, not compared whole, so the layout around
        // them may change.
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ": " << r.output;
        EXPECT_NE(r.output.find(c.usage), std::string::npos) << c.args << ": " << r.output;
    }
}

// Every numeric option, every way a value can be no number or out of range: a usage
// error (exit 2) naming the option, before anything is read or run.
TEST(CommandLine, EveryBadNumberIsAUsageError)
{
    // Each option is tried with every value below that applies to it; the command holds everything
    // up to the option, so the bad value is the last word of the line.
    const struct {
        const char* command;  // up to the option
        const char* option;
    } options[] = {
        {"run QRM/shade-burn.scn", "--step"},
        {"run QRM/shade-burn.scn", "--until"},
        {"interactive QRM/shade-burn.scn", "--step"},
    };
    // Values that are no number fail for both options, but the ranges differ (--step 0.001 to 10
    // s, --until 0 to 1e+09 s), so each range case is flagged for one option only.
    const struct {
        const char* value;
        const char* message;  // after "<option>: "
        bool forStep;         // the case applies to --step
        bool forUntil;        // and to --until
    } values[] = {
        {"nan", "'nan' is not a number", true, true},
        {"inf", "'inf' is not a number", true, true},
        {"1e400", "'1e400' is not a number", true, true},
        {"+-0", "'+-0' is not a number", true, true},
        {"-+1", "'-+1' is not a number", true, true},
        {"--1", "", true, true},  // taken for an option: CLI11's own message
        {"++1", "'++1' is not a number", true, true},
        {"1,5", "'1,5' is not a number", true, true},
        {"0x1p3", "'0x1p3' is not a number", true, true},
        {"0", "must be from 0.001 to 10 s, not 0", true, false},
        {"11", "must be from 0.001 to 10 s, not 11", true, false},
        {"-5", "must be from 0 to 1e+09 s, not -5", false, true},
        {"1e300", "must be from 0 to 1e+09 s, not 1e300", false, true},
        {"1.0000001e9", "must be from 0 to 1e+09 s, not 1.0000001e9", false, true},
        {"\"\x1B[2J\"", "'\\x1B[2J' is not a number", true, true},
    };
    for (const auto& o : options) {
        // Compared as std::string: comparing the two const char* directly would compare addresses,
        // not text.
        const bool step = o.option == std::string("--step");
        for (const auto& v : values) {
            // A case whose flag is off for this option is skipped; '0', for example, is below the
            // --step range but a valid --until, so it runs only with --step.
            if (!(step ? v.forStep : v.forUntil))
                continue;
            const std::string args = std::string(o.command) + " " + o.option + " " + v.value;
            const ProgramResult r = runProgram(args);
            EXPECT_EQ(r.exitCode, 2) << args << ": " << r.output;
            EXPECT_NE(r.output.find("usage: veskar-sim"), std::string::npos) << args << ": " << r.output;
            // An empty message marks the '--1' case, where the parser writes its own text, so only
            // the exit code and the usage are checked.
            if (*v.message) {
                EXPECT_NE(r.output.find(std::string(o.option) + ": " + v.message), std::string::npos)
                    << args << ": " << r.output;
            }
            // No escape byte may reach the output: the last value carries an escape sequence, and
            // the message must show it written out as \x1B instead of passing it to the terminal.
            EXPECT_EQ(r.output.find('\x1B'), std::string::npos) << args;
        }
    }
}

// Bad input, as opposed to a bad command line, exits 1 rather than 2, and the message names what
// was not found.
TEST(CommandLine, ProblemsWithTheInputExitOne)
{
    const ProgramResult r = runProgram("inspect NoSuchClass");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("NoSuchClass"), std::string::npos) << r.output;
}

TEST(CommandLine, AScenarioThatIsNowhereSaysWhereItLookedAndWhatThereIs)
{
    // The message must give the path looked for below Scenarios/ and list the scenarios that do
    // exist, two of them in the build tree.
    const ProgramResult r = runProgram("run NoSuch/thing.scn");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    for (const char* words : {"no such scenario; looked for", "Scenarios/NoSuch/thing.scn", "QRM/shade-burn.scn",
                              "Veskar/payload-release.scn"})
        EXPECT_NE(r.output.find(words), std::string::npos) << words << ": " << r.output;

    // A link that leads nowhere is there: the reader says what is wrong with it.
    const auto link = std::filesystem::temp_directory_path() / "veskar-dangling-link.scn";
    // Removed first so that a link left by an earlier run does not make create_symlink fail, and
    // removed again right after the run whatever its result.
    std::filesystem::remove(link);
    std::filesystem::create_symlink("/nonexistent/target.scn", link);
    // A dangling link counts as present: the program must try to read it and report the failed
    // read, not list the scenarios.
    const ProgramResult dangling = runProgram("run " + link.string());
    std::filesystem::remove(link);
    EXPECT_EQ(dangling.exitCode, 1) << dangling.output;
    EXPECT_NE(dangling.output.find("cannot read the scenario"), std::string::npos) << dangling.output;

    // Below Scenarios/, the suffix may be left off.
    const ProgramResult shortName = runProgram("run QRM/shade-burn --until 1");
    // Exit 0 shows that the name without .scn found the file; --until 1 keeps the run short.
    EXPECT_EQ(shortName.exitCode, 0) << shortName.output;
}

TEST(CommandLine, TwoOutputsIntoOneFileAreRefusedBeforeTheRun)
{
    // --save and --csv name the same file, which must be refused with exit 1 before the run
    // starts.
    const ProgramResult r = runProgram("run QRM/shade-burn.scn --save /tmp/veskar-same-output --csv /tmp/veskar-same-output");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("is also the file of --save"), std::string::npos) << r.output;
    // The file not existing shows the refusal came before any output was opened.
    EXPECT_FALSE(std::filesystem::exists("/tmp/veskar-same-output"));
}
