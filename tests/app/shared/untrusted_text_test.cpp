// Text from files as the program shows it, in every place it reaches the terminal: the
// error message, the text report, the JSON report and inspect's output. Whatever a
// file's text holds (terminal escapes, a bell, DEL, C1 controls raw or as UTF-8, bytes
// that are no UTF-8, 60 KB), no byte a terminal acts on comes out, and the text is cut.

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/cli/commands.h"
#include "app/shared/display_text.h"
#include "tests/support/program.h"
#include "tests/support/terminal_text.h"
#include "tests/support/test_tree.h"

namespace fs = std::filesystem;
using testing_support::ScratchTree;

namespace {

using testing_support::readFile;

// The shade burn scenario with `from` replaced by `to` everywhere.
std::string shadeBurnWith(const std::string& from, const std::string& to)
{
    std::string text = readFile(testing_support::buildTree() / "Scenarios" / "QRM" / "shade-burn.scn");
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

struct HostileText {
    const char* what;
    std::string text;  // one word: no space, tab or line end
};

const HostileText kTexts[] = {
    {"an escape sequence", "A\x1B[2J\x1B]0;owned\x07"},
    {"a bell", "A\x07" "B"},
    {"DEL", "A\x7F" "B"},
    {"a raw C1 control", "A\x9B" "31mB"},
    {"a C1 control in UTF-8", "A\xC2\x9B" "31mB"},
    {"bytes that are no UTF-8", "A\xFF\xC0\xAF" "B"},
    {"60 KB", std::string(60 * 1024, 'x') + "\x1B[2J"},
};

struct Place {
    const char* what;
    std::vector<int> exitCodes;  // any of these
    bool cut;                    // the output is of a bounded size
    // Runs the program with `text` in its place; its output.
    std::function<ProgramResult(ScratchTree&, const std::string& text)> run;
};

ProgramResult runScenario(ScratchTree& tree, const std::string& scenario, const std::string& options = "")
{
    const fs::path file = tree.write("in.scn", scenario);
    return runProgram("run " + shellWord(file.string()) + " --until 12 " + options);
}

const Place kPlaces[] = {
    {"an error quoting a STATUS", {1}, true,
     [](ScratchTree& t, const std::string& text) {
         return runScenario(t, shadeBurnWith("STATUS Orbiting Earth", "STATUS Orbiting " + text));
     }},
    {"an error naming a path built from a class name", {1}, true,
     [](ScratchTree& t, const std::string& text) { return runScenario(t, shadeBurnWith(":QRM_Shade", ":" + text)); }},
    {"the text report: a vessel name and the title", {0}, true,
     [](ScratchTree& t, const std::string& text) {
         std::string scenario = shadeBurnWith("Shade1", text);
         const std::string title = "QRM_Shade burns its whole tank.";
         scenario.replace(scenario.find(title), title.size(), text + " burns its whole tank.");
         return runScenario(t, scenario);
     }},
    {"the JSON report", {0}, false,
     [](ScratchTree& t, const std::string& text) { return runScenario(t, shadeBurnWith("Shade1", text), "--json"); }},
    {"inspect: a mesh name", {0}, true,
     [](ScratchTree& t, const std::string& text) {
         t.write("Config/Vessels/Box.cfg", "Mass = 100\nMeshName = " + text + "\n");
         return runProgram("--root " + shellWord(t.path().string()) + " inspect Box");
     }},
    {"inspect: a class name", {1}, true,
     [](ScratchTree&, const std::string& text) { return runProgram("inspect " + shellWord(text)); }},
};

TEST(UntrustedText, NoPlaceShowsAControlByteOrTheWholeText)
{
    for (const Place& place : kPlaces) {
        for (const HostileText& hostile : kTexts) {
            ScratchTree tree;
            const ProgramResult r = place.run(tree, hostile.text);
            const std::string where = std::string(place.what) + ", " + hostile.what;
            EXPECT_NE(std::find(place.exitCodes.begin(), place.exitCodes.end(), r.exitCode), place.exitCodes.end())
                << where << ": exit " << r.exitCode << "\n" << r.output.substr(0, 2000);
            EXPECT_TRUE(testing_support::terminalSafe(r.output)) << where << "\n" << r.output.substr(0, 2000);
            if (place.cut) {
                EXPECT_LT(r.output.size(), 20000u) << where;
                EXPECT_LT(testing_support::longestLine(r.output), 4100u) << where;
            }
        }
    }
}

// A plug-in whose file name is no UTF-8 and holds an escape: the JSON report is valid
// UTF-8 JSON (its encoder would refuse anything else) naming it exactly, as Windows-1252
// read, and the text report shows it escaped.
TEST(UntrustedText, APluginsFileNameReachesJsonAsUtf8AndTheTerminalEscaped)
{
    ScratchTree tree;
    tree.copyFromBuild("Config/Vessels/Veskar.cfg");
    tree.copyFromBuild("Modules/Veskar.so");
    tree.copyFromBuild("Modules/Plugin/VeskarPayloadRelease.so");
    const std::string name = "Rel\xE9\x1B[2J";
    fs::rename(tree.path() / "Modules/Plugin/VeskarPayloadRelease.so", tree.path() / "Modules/Plugin" / (name + ".so"));
    tree.write("Config/Plugins.cfg", name + "\n");

    std::ostringstream json;
    ASSERT_EQ(app::runInspect(tree.path(), {"Veskar", true}, json), 0);
    const auto j = nlohmann::json::parse(json.str());
    EXPECT_EQ(j["plugins"], nlohmann::json::array({"Rel\xC3\xA9\x1B[2J"}));
    EXPECT_EQ(j["modules"][1]["file"], "Rel\xC3\xA9\x1B[2J.so");
    EXPECT_TRUE(testing_support::terminalSafe(json.str()));

    std::ostringstream text;
    ASSERT_EQ(app::runInspect(tree.path(), {"Veskar", false}, text), 0);
    EXPECT_NE(text.str().find("Plug-ins: Rel\xC3\xA9\\x1B[2J\n"), std::string::npos) << text.str();
    EXPECT_TRUE(testing_support::terminalSafe(text.str()));
}

// A JSON document keeps its texts exactly, with DEL and the C1 controls as \u escapes.
TEST(UntrustedText, JsonHasNoControlByteAndTheSameTexts)
{
    const std::string texts[] = {
        "A\x7F" "B", "A\xC2\x9B" "31mB", "\xC2\x80\xC2\x9F", "\x1B[2J\x07", "caf\xC3\xA9 \xC2\xA0\xC2\xBF", "\xC3\x82\xC2\xA0",
    };
    for (const std::string& text : texts) {
        const nlohmann::ordered_json j{{"name", text}, {"list", {text, 1.5}}};
        const std::string shown = app::jsonWithoutControls(j.dump(2));
        EXPECT_TRUE(testing_support::terminalSafe(shown)) << shown;
        EXPECT_EQ(nlohmann::ordered_json::parse(shown), j) << shown;
    }
    EXPECT_EQ(app::jsonWithoutControls(nlohmann::json("\x7F\xC2\x9B\xC2\xA0").dump()), "\"\\u007f\\u009b\xC2\xA0\"");
}

}  // namespace
