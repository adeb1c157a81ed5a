// The grammar every reader shares: a byte-order mark at the start of a file is skipped,
// the words of a value mean the same however they are spaced, a number has one sign at
// most, and a scenario action's time lies within what a run can reach. Text quoted from
// a file in an error is escaped and cut, whatever it holds.

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "sim/base/errors.h"
#include "sim/records/class_config.h"
#include "sim/modules/plugins.h"
#include "sim/scenario/scenario.h"
#include "sim/visuals/mesh_file.h"
#include "tests/support/test_tree.h"

namespace fs = std::filesystem;
using testing_support::ScratchTree;

namespace {

constexpr const char* kBom = "\xEF\xBB\xBF";

// One vessel; `status` is the STATUS line's value, `actions` the lines of BEGIN_ACTIONS.
std::string scenario(const std::string& status = "Orbiting Earth", const std::string& actions = "")
{
    return "BEGIN_SHIPS\n"
           "A:B\n"
           "  STATUS " + status + "\n"
           "  RPOS 7000000 0 0\n"
           "  RVEL 0 7500 0\n"
           "END\n"
           "END_SHIPS\n" +
           (actions.empty() ? std::string() : "BEGIN_ACTIONS\n" + actions + "\nEND_ACTIONS\n");
}

// A reader and a file it accepts, with what it read from it as one text.
struct GrammarReader {
    const char* what;
    std::string valid;
    std::function<std::string(const fs::path&)> read;
};

const GrammarReader kReaders[] = {
    {"scenario", scenario(), [](const fs::path& f) { return sim::readScenario(f).vessels.at(0).name; }},
    {"class configuration", "Mass = 5\nClassName = Box\n",
     [](const fs::path& f) {
         const sim::ClassConfig cfg = sim::readClassConfig(f);
         return std::to_string(cfg.number("Mass").value_or(0.0)) + " " + cfg.className();
     }},
    {"mesh file", "MSHX1\nGROUPS 1\nGEOM 3 1\n0 0 0\n1 0 0\n0 1 0\n0 1 2\nMATERIALS 0\nTEXTURES 0\n",
     [](const fs::path& f) { return std::to_string(sim::readMeshFile(f).groups.size()) + " group"; }},
    {"plug-in list", "Alpha\n", [](const fs::path& f) { return sim::readPluginList(f).at(0).name; }},
};

TEST(ReaderGrammar, EveryReaderSkipsAByteOrderMarkAtTheStart)
{
    for (const GrammarReader& reader : kReaders) {
        ScratchTree tree;
        const std::string plain = reader.read(tree.write("plain", reader.valid));
        const std::string withMark = reader.read(tree.write("marked", kBom + reader.valid));
        EXPECT_EQ(withMark, plain) << reader.what;
        // With CRLF line ends and a comment first where the format has comments.
        if (reader.what != std::string("mesh file")) {
            const fs::path commented = tree.write("commented", std::string(kBom) + "; saved by an editor\r\n" + reader.valid);
            EXPECT_EQ(reader.read(commented), plain) << reader.what;
        }
    }
}

TEST(ReaderGrammar, AByteOrderMarkAfterTheStartIsText)
{
    ScratchTree tree;
    // Not skipped on line 2: the scenario names it as an unknown block, the mesh as a wrong first line.
    const struct {
        std::string text;
        std::function<void(const fs::path&)> read;
        int line;
    } cases[] = {
        {"; first\n" + std::string(kBom) + scenario(), [](const fs::path& f) { sim::readScenario(f); }, 2},
        {std::string(kBom) + kBom + "MSHX1\nGROUPS 0\n", [](const fs::path& f) { sim::readMeshFile(f); }, 1},
    };
    for (const auto& c : cases) {
        const fs::path file = tree.write("marked", c.text);
        try {
            c.read(file);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const sim::InputError& e) {
            EXPECT_EQ(e.line(), c.line) << e.what();
            EXPECT_NE(std::string(e.what()).find("\\xEF\\xBB\\xBF"), std::string::npos) << e.what();
        }
    }
}

TEST(ReaderGrammar, TheWordsOfAValueMeanTheSameHoweverTheyAreSpaced)
{
    for (const char* gap : {" ", "  ", "\t", " \t ", "\t\t"}) {
        ScratchTree tree;
        const std::string status = std::string("Orbiting") + gap + "Earth";
        EXPECT_NO_THROW(sim::readScenario(tree.write("s.scn", scenario(status + gap)))) << status;
        const sim::ClassConfig cfg =
            sim::readClassConfig(tree.write("c.cfg", std::string("ClassName =") + gap + "My" + gap + "Ship" + gap + "\n"));
        EXPECT_EQ(cfg.className(), "My Ship") << status;
        const auto plugins = sim::readPluginList(tree.write("p.cfg", std::string("Two") + gap + "Words ; a comment\n"));
        EXPECT_EQ(plugins.at(0).name, "Two Words") << status;
        const std::string words = std::string("front") + gap + "panel";
        const auto mesh = sim::readMeshFile(tree.write(
            "m.msh", "MSHX1\nGROUPS 1\nLABEL " + words + gap + "\nGEOM 3 1\n0 0 0\n1 0 0\n0 1 0\n0 1 2\nMATERIALS 1\n" +
                         words + "\nMATERIAL " + words + "\n1 1 1 1\n1 1 1 1\n1 1 1 1 10\n0 0 0 1\nTEXTURES 1\n" + words +
                         ".dds\n"));
        EXPECT_EQ(mesh.groups.at(0).label, "front panel") << status;
        ASSERT_EQ(mesh.materialNames.size(), 1u) << status;
        EXPECT_EQ(mesh.materialNames[0], "front panel") << status;
        ASSERT_EQ(mesh.textures.size(), 1u) << status;
        EXPECT_EQ(mesh.textures[0], "front panel.dds") << status;
    }
}

// Every reader takes a number with one sign at most: each of these is refused at its line,
// in a place where the number with one sign would do.
TEST(ReaderGrammar, EveryReaderRefusesANumberWithTwoSigns)
{
    for (const char* bad : {"+-0", "+-1", "-+0", "--1", "++1"}) {
        const std::string n = bad;
        std::string rpos = scenario();
        rpos.replace(rpos.find("RPOS 7000000 0"), 14, "RPOS 7000000 " + n);
        const struct {
            const char* what;
            std::string text;
            std::function<void(const fs::path&)> read;
            int line;
        } cases[] = {
            {"scenario RPOS", rpos, [](const fs::path& f) { sim::readScenario(f); }, 4},
            {"scenario PRPLEVEL", scenario().replace(scenario().find("END\n"), 0, "  PRPLEVEL 0:" + n.substr(0, 2) + "0\n"),
             [](const fs::path& f) { sim::readScenario(f); }, 6},
            {"class configuration Size", "ClassName = Box\nSize = " + n + "\n",
             [](const fs::path& f) { sim::readClassConfig(f).number("Size"); }, 2},
            {"class configuration dock line", "Mass = 1\nBEGIN_DOCKLIST\n0 0 0 0 0 1 1 " + n + " 0\nEND_DOCKLIST\n",
             [](const fs::path& f) { sim::readClassConfig(f); }, 3},
            {"mesh vertex", "MSHX1\nGROUPS 1\nGEOM 3 1\n0 " + n + " 0\n1 0 0\n0 1 0\n0 1 2\nMATERIALS 0\nTEXTURES 0\n",
             [](const fs::path& f) { sim::readMeshFile(f); }, 4},
        };
        for (const auto& c : cases) {
            ScratchTree tree;
            const fs::path file = tree.write("bad", c.text);
            try {
                c.read(file);
                ADD_FAILURE() << c.what << " took " << n;
            } catch (const sim::InputError& e) {
                EXPECT_EQ(e.line(), c.line) << c.what << " " << n << ": " << e.what();
            }
        }
    }
}

// An action's time is a number from 0 to sim::kMaxTime [s]; anything else is refused at its line.
TEST(ReaderGrammar, AnActionsTimeMustBeOneARunCanReach)
{
    const struct {
        const char* time;
        const char* problem;  // empty: accepted
    } cases[] = {
        {"0", ""},
        {"+5", ""},
        {"1e9", ""},
        {"-1", "an action at a negative time"},
        {"-0.001", "an action at a negative time"},
        {"1.000001e9", "an action's time is at most 1000000000 s"},
        {"1e10", "an action's time is at most 1000000000 s"},
        {"1e300", "an action's time is at most 1000000000 s"},
        {"1e999", "the action's time is not a number"},
        {"inf", "the action's time is not a number"},
        {"nan", "the action's time is not a number"},
        {"+-5", "the action's time is not a number"},
        {"--5", "the action's time is not a number"},
        {"0x10", "the action's time is not a number"},
    };
    for (const auto& c : cases) {
        ScratchTree tree;
        const fs::path file = tree.write("a.scn", scenario("Orbiting Earth", std::string(c.time) + " end"));
        try {
            const sim::Scenario s = sim::readScenario(file);
            EXPECT_EQ(*c.problem, '\0') << c.time << " was accepted";
            ASSERT_EQ(s.actions.size(), 1u);
            EXPECT_TRUE(std::isfinite(s.actions[0].time) && s.actions[0].time >= 0.0 && s.actions[0].time <= sim::kMaxTime);
        } catch (const sim::InputError& e) {
            EXPECT_NE(*c.problem, '\0') << c.time << ": " << e.what();
            EXPECT_EQ(e.file(), file);
            EXPECT_EQ(e.line(), 9) << c.time;  // the action's own line
            EXPECT_NE(e.problem().find(c.problem), std::string::npos) << c.time << ": " << e.what();
        }
    }
}

// True when every byte of `s` is printable ASCII.
bool printableAscii(const std::string& s)
{
    for (const char c : s) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
            return false;
    }
    return true;
}

TEST(ReaderGrammar, AStatusIsQuotedEscapedAndCut)
{
    const std::string hostile[] = {
        "Orbiting Earth\x1B[2J\x1B]0;owned\x07",
        "Orbiting Earth \x1B[2J",
        "Landed\x07",
        "Orbiting\x7F" "Earth",
        "\x9B" "31mOrbiting Earth",
        "\xC2\x9B" "31mOrbiting Earth",
        "Orbiting \xFF\xFE Earth",
        "Orbiting Earth " + std::string(60 * 1024, 'x'),
    };
    for (const std::string& status : hostile) {
        ScratchTree tree;
        const fs::path file = tree.write("s.scn", scenario(status));
        try {
            sim::readScenario(file);
            ADD_FAILURE() << "accepted STATUS " << status.substr(0, 40);
        } catch (const sim::InputError& e) {
            const std::string message = e.what();
            EXPECT_EQ(e.line(), 3);
            EXPECT_TRUE(printableAscii(message)) << message;
            EXPECT_LT(e.problem().size(), 250u) << message;
            // "only 'STATUS Orbiting Earth' is supported, found '...'", or "... Earth alone, not '...'"
            EXPECT_TRUE(message.find("is supported, found '") != std::string::npos ||
                        message.find("Earth alone, not '") != std::string::npos)
                << message;
        }
    }
}

}  // namespace
