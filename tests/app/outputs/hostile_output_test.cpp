// The program's outputs with hostile input: names and paths that would be commands to a
// shell or to gnuplot, bytes that are not UTF-8, control characters, outputs that cannot
// be written. Each case runs the program and checks its exit, its message, its output,
// and that no file is written or an earlier one is left as it was.

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/program.h"
#include "tests/support/test_tree.h"

namespace {

using testing_support::readFile;
using testing_support::shadeBurnNamed;

constexpr const char* kEarlier = "an earlier file\n";

struct HostileCase {
    const char* what;
    std::string vessel;       // the scenario's vessel name
    std::string options;      // after "run <scenario>"; @ is the scratch folder, $S the scenario
    std::string output;       // the output file (relative to the scratch folder), when there is one
    bool earlierOutput;       // an earlier file there before the run
    int exitCode;
    std::vector<std::string> inMessage;  // stdout and stderr together
    bool outputWritten;       // else: absent, or the earlier file intact
};

void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.what;
}

std::string expand(std::string text, const std::filesystem::path& scratch, const std::filesystem::path& scenario)
{
    for (std::size_t at; (at = text.find('@')) != std::string::npos;)
        text.replace(at, 1, scratch.string());
    for (std::size_t at; (at = text.find("$S")) != std::string::npos;)
        text.replace(at, 2, scenario.string());
    return text;
}

class HostileOutput : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileOutput, RunsNothingWritesValidTextAndKeepsEarlierFiles)
{
    const HostileCase& c = GetParam();
    testing_support::ScratchTree tree;
    const auto scenario = tree.write("in.scn", c.vessel.empty() ? std::string("BEGIN_SHIPS\n  X:Y\n") : shadeBurnNamed(c.vessel));
    const auto output = tree.path() / c.output;
    if (c.earlierOutput)
        tree.write(c.output, kEarlier);
    const bool existed = !c.output.empty() && std::filesystem::is_regular_file(output);
    const std::string before = existed ? readFile(output) : "";

    // Every word goes to the program as one argument, quotes and all.
    std::string args = "run " + shellWord(scenario.string()) + " --until 12";
    std::string options = expand(c.options, tree.path(), scenario);
    for (std::size_t start = 0; start < options.size();) {
        std::size_t end = options.find('|', start);
        args += " " + shellWord(options.substr(start, end - start));
        start = end == std::string::npos ? options.size() : end + 1;
    }
    const ProgramResult r = runProgramWithEnv("cd " + shellWord(tree.path().string()) + " &&", args);

    EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
    for (const std::string& word : c.inMessage)
        EXPECT_NE(r.output.find(expand(word, tree.path(), scenario)), std::string::npos) << word << "\n" << r.output;
    EXPECT_EQ(r.output.find('\x1b'), std::string::npos) << r.output;  // no escape reaches the terminal
    EXPECT_FALSE(std::filesystem::exists(tree.path() / "marker")) << "a command ran";
    if (!c.output.empty()) {
        if (c.outputWritten)
            EXPECT_TRUE(std::filesystem::is_regular_file(output) && readFile(output) != kEarlier) << output;
        else if (existed)
            EXPECT_EQ(readFile(output), before) << output;  // the earlier file, or the scenario itself
        else
            EXPECT_FALSE(std::filesystem::exists(output)) << output;
    }
    // Nothing half-written stays beside the outputs.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tree.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

const std::string kShellName = "A'.system('touch${IFS}marker').'";

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileOutput,
    testing::Values(
        HostileCase{"gnuplot and shell quotes in a vessel name", kShellName, "--plot|@/p.png", "p.png", false, 0,
                    {kShellName}, true},
        HostileCase{"a quote and a command in the output path", "Shade1", "--plot|@/it's $(touch marker).png",
                    "it's $(touch marker).png", true, 0, {}, true},
        HostileCase{"Windows-1252 bytes and an escape in the text report", "A\xB0\xE9\x1b[2J", "", "", false, 0,
                    {"A\xC2\xB0\xC3\xA9\\x1B[2J (QRM_Shade)"}, false},
        HostileCase{"Windows-1252 bytes in the CSV", "A\xB0\xE9", "--csv|@/t.csv", "t.csv", false, 0,
                    {"A\xC2\xB0\xC3\xA9"}, true},
        HostileCase{"--save onto the scenario being run", "Shade1", "--save|$S", "in.scn", false, 1,
                    {"--save $S: is the scenario being run"}, false},
        HostileCase{"--csv into a missing folder", "Shade1", "--csv|@/none/t.csv", "none/t.csv", false, 1,
                    {"--csv @/none/t.csv: the folder @/none does not exist"}, false},
        HostileCase{"--csv onto a folder", "Shade1", "--csv|@", "", false, 1, {"--csv @: is a folder"}, false},
        HostileCase{"--save to a full device", "Shade1", "--save|/dev/full", "", false, 1,
                    {"/dev/full: cannot write: No space left on device"}, false},
        HostileCase{"a bad scenario leaves the earlier output", "", "--csv|@/t.csv", "t.csv", true, 1,
                    {"in.scn:"}, false},
        HostileCase{"the earlier output replaced whole", "Shade1", "--save|@/s.scn", "s.scn", true, 0, {}, true}));

// The JSON report and the CSV of a name with a comma, a quote, non-UTF-8 bytes and a
// control character: valid UTF-8 JSON, and the CSV field quoted by RFC 4180.
TEST(HostileOutputText, JsonAndCsvCarryAnyNameExactly)
{
    testing_support::ScratchTree tree;
    const std::string name = "a,\"b\"\xE9\x1b";
    const auto scenario = tree.write("in.scn", shadeBurnNamed(name));
    const auto csv = tree.path() / "t.csv";
    const ProgramResult r =
        runProgram("run " + shellWord(scenario.string()) + " --until 2 --json --csv " + csv.string(), false);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto report = nlohmann::json::parse(r.output);
    EXPECT_EQ(report["vessels"][0]["name"], "a,\"b\"\xC3\xA9\x1b");
    std::istringstream lines(readFile(csv));
    std::string header, first;
    std::getline(lines, header);
    std::getline(lines, first);
    EXPECT_EQ(first.rfind("\"a,\"\"b\"\"\xC3\xA9\x1b\",0,", 0), 0u) << first;
}

}  // namespace
