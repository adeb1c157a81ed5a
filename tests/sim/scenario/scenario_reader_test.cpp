// Reading and writing scenario files.

#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "sim/base/errors.h"
#include "host/keys.h"
#include "sim/scenario/action_words.h"
#include "sim/scenario/scenario.h"
#include "tests/support/vector_expect.h"

namespace {

const char* kGood = R"(BEGIN_DESC
Two vessels, docked.
END_DESC
BEGIN_ENVIRONMENT
  System Earth
  Date MJD 61000.25
END_ENVIRONMENT
BEGIN_FOCUS
  Ship A
END_FOCUS
BEGIN_CAMERA
  Position 1 2 3
END_CAMERA
BEGIN_SHIPS
  A:Anchor
  STATUS Orbiting Earth
  RPOS 6771000 0.5 -2
  RVEL 0 7672.5986 0
  AROT 10 -20 30
  VROT 0 0 0.86
  PRPLEVEL 0:0.5 1:1
  THLEVEL 0:0.25
  DOCKINFO 0:1,B
  END
  B
  RPOS 6771000 100 0
  RVEL 0 7672.6 0
  DOCKINFO 1:0,A
  END
END_SHIPS
BEGIN_ACTIONS
  5 command "Veskar Payload Release"
  10.5 click 1
  12 key L
  13 thrust A main 0.5
  20 end
END_ACTIONS
)";

// The same action at the same time, wherever in its file it is.
bool sameAction(const sim::ScenarioAction& a, const sim::ScenarioAction& b)
{
    // The line number is left out of the comparison, so an action read back from written text may
    // sit on another line and still count as the same.
    return a.time == b.time && a.action == b.action && a.asWritten == b.asWritten;
}

// Only the first occurrence of `from` is replaced. If `from` is absent, find gives npos and
// std::string::replace throws std::out_of_range, so a mistyped pattern makes its test fail instead
// of running on unchanged text.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

}  // namespace

TEST(ScenarioReader, ReadsEveryBlockAndKey)
{
    const sim::Scenario s = sim::parseScenario(kGood, "good.scn");
    EXPECT_EQ(s.description, "Two vessels, docked.\n");
    EXPECT_DOUBLE_EQ(s.mjd, 61000.25);
    EXPECT_EQ(s.focus, "A");
    // The camera block holds only a Position, and the reader leaves follow false.
    EXPECT_FALSE(s.camera.follow);
    ASSERT_EQ(s.vessels.size(), 2u);
    const sim::ScenarioVessel& a = s.vessels[0];
    EXPECT_EQ(a.className, "Anchor");
    EXPECT_EQ(s.vessels[1].className, "B");  // no colon: the class is the name
    EXPECT_VEC_NEAR(a.rpos, (VECTOR3{6771000, 0.5, -2}), 0.0);
    EXPECT_EQ(a.propellantLine, 21);
    EXPECT_EQ(a.thrusterLine, 22);
    EXPECT_VEC_NEAR(a.arot, (VECTOR3{10, -20, 30}), 0.0);
    // Entries are kept as index and level pairs, in the order they were written.
    EXPECT_EQ(a.propellantLevels, (std::vector<std::pair<int, double>>{{0, 0.5}, {1, 1.0}}));
    EXPECT_EQ(a.thrusterLevels, (std::vector<std::pair<int, double>>{{0, 0.25}}));
    ASSERT_EQ(a.docks.size(), 1u);
    // "DOCKINFO 0:1,B" reads as A's port 0 joined to port 1 of vessel B.
    EXPECT_EQ(a.docks[0].matePort, 1);
    EXPECT_EQ(a.docks[0].mate, "B");
    ASSERT_EQ(s.actions.size(), 5u);
    // These are the typed values of the five actions, in file order. A key with no "up" after it
    // is a press (true). A thrust holds the vessel, the level and the group.
    const sim::TypedAction expected[] = {
        sim::CommandAction{sim::ActionText("Veskar Payload Release")},
        sim::ClickAction{1},
        sim::KeyAction{OAPI_KEY_L, true},
        sim::ThrustAction{sim::ActionText("A"), 0.5, THGROUP_MAIN},
        sim::EndAction{},
    };
    for (std::size_t i = 0; i < s.actions.size(); ++i) {
        EXPECT_TRUE(s.actions[i].action == expected[i]) << i;
        // asWritten holds words only when the line differs from what the typed value writes by
        // itself. All five actions here are written that way, so it stays empty.
        EXPECT_TRUE(s.actions[i].asWritten.empty()) << i << ": written in its plain words";
        EXPECT_EQ(s.actions[i].line, 32 + static_cast<int>(i));
    }
    EXPECT_DOUBLE_EQ(s.actions[1].time, 10.5);
}

// Writing the scenario, reading it back and writing again must give identical text.
TEST(ScenarioReader, WritingAndReadingBackGivesTheSameScenario)
{
    const sim::Scenario s = sim::parseScenario(kGood, "good.scn");
    const std::string text = sim::formatScenario(s);
    const sim::Scenario back = sim::parseScenario(text, "again.scn");
    EXPECT_EQ(sim::formatScenario(back), text);
    // This is an exact comparison, so the writer must print enough digits for 7672.5986 to read
    // back as the same double.
    EXPECT_EQ(back.vessels[0].rvel.y, 7672.5986);
    ASSERT_EQ(back.actions.size(), s.actions.size());
    for (std::size_t i = 0; i < s.actions.size(); ++i)
        EXPECT_TRUE(sameAction(back.actions[i], s.actions[i])) << i;
}

// What was read is written so that it reads back the same: an argument holding a
// character the reader splits words on (not only space and tab), and a description line
// with stray carriage returns before its end.
TEST(ScenarioReader, WrittenTextReadsBackAsItWasRead)
{
    // This is the smallest vessel block these cases need: one vessel A with only RPOS and RVEL.
    const std::string ships = "BEGIN_SHIPS\nA\nRPOS 6771000 0 0\nRVEL 0 7672.6 0\nEND\nEND_SHIPS\n";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"a vertical tab in a quoted label", ships + "BEGIN_ACTIONS\n5 command \"Open\vit\"\nEND_ACTIONS\n"},
        {"a carriage return in a quoted label", ships + "BEGIN_ACTIONS\n5 command \"Open\rit\"\nEND_ACTIONS\n"},
        {"two carriage returns ending a description line", "BEGIN_DESC\nText\r\r\n\r\r\nEND_DESC\n" + ships},
    };
    // Each case is read, written, read and written again. The two writes must match, and the
    // description and action read back must equal what was first read. The first input text itself
    // is not compared with the output.
    for (const auto& c : cases) {
        const sim::Scenario read = sim::parseScenario(c.text, "in.scn");
        const std::string written = sim::formatScenario(read);
        const sim::Scenario back = sim::parseScenario(written, "out.scn");
        EXPECT_EQ(sim::formatScenario(back), written) << c.what;
        EXPECT_EQ(back.description, read.description) << c.what;
        // Only the two label cases carry an action. The description case has none.
        if (!read.actions.empty()) {
            ASSERT_EQ(back.actions.size(), 1u) << c.what;
            EXPECT_TRUE(back.actions[0].action == read.actions[0].action) << c.what;
        }
    }
}

// A name an action carries comes back as it was read, whatever its length: in place up to
// 15 bytes, on the heap beyond; copied, moved and assigned either way. Words kept as written
// likewise (a length over 127 bytes takes more than one byte to note).
TEST(ScenarioReader, ActionNamesAndWordsOfEveryLengthComeBackWhole)
{
    const std::string ships = "BEGIN_SHIPS\nA\nRPOS 6771000 0 0\nRVEL 0 7672.6 0\nEND\nEND_SHIPS\n";
    // The lengths come in pairs on either side of 15, 127 and 16383, with 0 and 60000 at the ends.
    // Each label is read through a quoted command argument.
    for (const std::size_t length : {0u, 1u, 15u, 16u, 127u, 128u, 16383u, 16384u, 60000u}) {
        const std::string label(length, 'x');
        const sim::Scenario s =
            sim::parseScenario(ships + "BEGIN_ACTIONS\n1 command \"" + label + "\"\nEND_ACTIONS\n", "in.scn");
        ASSERT_EQ(s.actions.size(), 1u) << length;
        const auto& command = std::get<sim::CommandAction>(s.actions[0].action);
        EXPECT_EQ(command.label.view(), label) << length;

        sim::ActionText copy = command.label;
        // Moving out of `copy` leaves it empty, which is checked below.
        sim::ActionText moved = std::move(copy);
        sim::ActionText assigned("short");
        // A name of any length is assigned over a short one, then a short temporary is moved over
        // `moved`. For the long lengths this replaces a heap name with one held in place.
        assigned = moved;
        moved = sim::ActionText("another");
        EXPECT_EQ(assigned.view(), label) << length;
        EXPECT_EQ(moved.view(), "another") << length;
        EXPECT_EQ(copy.view(), "") << length << ": a moved-from name is empty";

        // An empty word sits among the others, so packing must keep empty words and their order
        // for list() to give the vector back.
        const std::vector<std::string> words{"a", label, "", "b"};
        const sim::ActionWords packed(words);
        const sim::ActionWords again = packed;
        EXPECT_EQ(again.list(), words) << length;
        EXPECT_FALSE(again.empty());
    }
    // A default-made ActionWords lists nothing.
    EXPECT_TRUE(sim::ActionWords().list().empty());
}

// Every kind of action, in its plain words and written otherwise: read into its typed
// value, written back as it was written (a save shows what the user wrote), and read back
// from that to the same typed value. The typed value is the same however it was written.
TEST(ScenarioReader, EveryActionKindReadsWritesAndReadsBackAlike)
{
    using sim::TypedAction;
    using Step = sim::VcAction::Step;
    const auto name = [](const char* n) { return sim::ActionText(n); };
    // `line` is the text after the time. `plain` is false where the user wrote something the typed
    // value would not write back: leading zeros or a plus sign, another key name, lower-case or
    // short hex, a key number that has a name, "0.50", "5e-1", "-0". Such lines keep their words
    // so a save shows them unchanged.
    const struct {
        const char* line;  // after the time
        TypedAction action;
        bool plain;  // written as its typed value gives it back
    } cases[] = {
        {"command \"Veskar Payload Release\"", sim::CommandAction{name("Veskar Payload Release")}, true},
        {"command \"\"", sim::CommandAction{name("")}, true},
        {"click 1", sim::ClickAction{1}, true},
        {"click -2147483648", sim::ClickAction{-2147483647 - 1}, true},
        {"click 007", sim::ClickAction{7}, false},
        {"click +7", sim::ClickAction{7}, false},
        {"enter", sim::EnterAction{}, true},
        {"esc", sim::EscAction{}, true},
        {"key L", sim::KeyAction{OAPI_KEY_L, true}, true},
        {"key ENTER up", sim::KeyAction{OAPI_KEY_RETURN, false}, true},
        {"key ESC", sim::KeyAction{OAPI_KEY_ESCAPE, true}, true},
        {"key 0x1E", sim::KeyAction{0x1E, true}, true},
        {"key RETURN", sim::KeyAction{OAPI_KEY_RETURN, true}, false},
        {"key ESCAPE up", sim::KeyAction{OAPI_KEY_ESCAPE, false}, false},
        {"key 0x26", sim::KeyAction{OAPI_KEY_L, true}, false},
        {"key 0x1e", sim::KeyAction{0x1E, true}, false},
        {"key 0xF", sim::KeyAction{0x0F, true}, false},
        {"thrust A main 0.5", sim::ThrustAction{name("A"), 0.5, THGROUP_MAIN}, true},
        {"thrust A retro 1", sim::ThrustAction{name("A"), 1.0, THGROUP_RETRO}, true},
        {"thrust \"Long vessel name\" hover 0", sim::ThrustAction{name("Long vessel name"), 0.0, THGROUP_HOVER}, true},
        {"thrust A 2147483647 0.1", sim::ThrustAction{name("A"), 0.1, static_cast<THGROUP_TYPE>(2147483647)}, true},
        {"thrust A 0 0.50", sim::ThrustAction{name("A"), 0.5, THGROUP_MAIN}, false},
        {"thrust A main 5e-1", sim::ThrustAction{name("A"), 0.5, THGROUP_MAIN}, false},
        {"vc 0", sim::VcAction{Step::Enter, 0}, true},
        {"vc -3", sim::VcAction{Step::Enter, -3}, true},
        {"vc left", sim::VcAction{Step::Left, 0}, true},
        {"vc right", sim::VcAction{Step::Right, 0}, true},
        {"vc up", sim::VcAction{Step::Up, 0}, true},
        {"vc down", sim::VcAction{Step::Down, 0}, true},
        {"vc leave", sim::VcAction{Step::Leave, 0}, true},
        {"vc 01", sim::VcAction{Step::Enter, 1}, false},
        {"camera follow 0 -10.5 2e-05", sim::CameraFollowAction{{0.0, -10.5, 2e-5}}, true},
        {"camera place 1 2 3", sim::CameraPlaceAction{{1.0, 2.0, 3.0}}, true},
        {"camera place 6771000 0.1 -0", sim::CameraPlaceAction{{6771000.0, 0.1, -0.0}}, false},
        {"camera follow +1 1.50 1e3", sim::CameraFollowAction{{1.0, 1.5, 1000.0}}, false},
        {"focus A", sim::FocusAction{name("A")}, true},
        {"focus \"two words\"", sim::FocusAction{name("two words")}, true},
        {"visual A create", sim::VisualAction{name("A"), true}, true},
        {"visual A destroy", sim::VisualAction{name("A"), false}, true},
        {"end", sim::EndAction{}, true},
    };
    // Each case is put after this vessel at time 3, indented by two spaces. The writer must give
    // back exactly "\n  3 " followed by the same line.
    const std::string ships = "BEGIN_SHIPS\nA\nRPOS 6771000 0 0\nRVEL 0 7672.6 0\nEND\nEND_SHIPS\n";
    for (const auto& c : cases) {
        const sim::Scenario read =
            sim::parseScenario(ships + "BEGIN_ACTIONS\n  3 " + c.line + "\nEND_ACTIONS\n", "in.scn");
        ASSERT_EQ(read.actions.size(), 1u) << c.line;
        EXPECT_TRUE(read.actions[0].action == c.action) << c.line << ": not the typed value expected";
        EXPECT_EQ(read.actions[0].asWritten.empty(), c.plain) << c.line;
        const std::string written = sim::formatScenario(read);
        EXPECT_NE(written.find(std::string("\n  3 ") + c.line + "\n"), std::string::npos)
            << c.line << ": written otherwise:\n" << written;
        const sim::Scenario back = sim::parseScenario(written, "out.scn");
        ASSERT_EQ(back.actions.size(), 1u) << c.line;
        EXPECT_TRUE(sameAction(back.actions[0], read.actions[0])) << c.line;
        // The plain words give the same typed value again.
        sim::ScenarioAction plain;
        // The plain words are rebuilt from the action's name and arguments. parseAction returns an
        // empty string on success, and the result must equal the typed value with no words kept.
        std::vector<std::string> words{sim::actionName(c.action)};
        for (const std::string& w : sim::actionArguments(c.action))
            words.push_back(w);
        EXPECT_EQ(sim::parseAction(plain, words), "") << c.line;
        EXPECT_TRUE(plain.action == c.action) << c.line;
        EXPECT_TRUE(plain.asWritten.empty()) << c.line;
    }
}

TEST(ScenarioReader, BadInputNamesTheLineAndTheProblem)
{
    const struct {
        std::string from, to;
        int line;
        const char* problem;
    } cases[] = {
        {"RPOS 6771000 0.5 -2", "RPOS 6771000 0.5", 17, "RPOS needs three numbers"},
        {"RVEL 0 7672.5986 0", "RVEL 0 7672.59x86 0", 18, "RVEL needs three numbers"},
        {"BEGIN_FOCUS", "BEGIN_FOG", 8, "unknown block 'BEGIN_FOG'"},
        {"  AROT 10 -20 30", "  AROTT 10 -20 30", 19, "unknown key 'AROTT'"},
        {"DOCKINFO 1:0,A", "DOCKINFO 1:1,A", 23, "which 'B' does not confirm"},
        {"DOCKINFO 0:1,B", "DOCKINFO 0:1,C", 23, "names no vessel 'C'"},
        {"  5 command", "  -5 command", 32, "negative time"},
        {"  12 key L", "  12 jump L", 34, "unknown action 'jump'"},
        {"  12 key L", "  12 key Q", 34, "key needs"},
        {"13 thrust A main 0.5", "13 thrust A main 1.5", 35, "level 0..1"},
        {"  10.5 click 1", "  10.5 click", 33, "wrong number of arguments"},
        {"PRPLEVEL 0:0.5 1:1", "PRPLEVEL 0:0.5 1:2", 21, "level 0..1"},
        {"STATUS Orbiting Earth", "STATUS Landed Earth", 16, "only 'STATUS Orbiting Earth'"},
        {"  System Earth", "  System Mars", 5, "simulates Earth alone"},
        {"  Ship A", "  Ship Z", 9, "focus ship 'Z'"},
        {"END_SHIPS", "END_SHIPZ", 31, "unknown key 'BEGIN_ACTIONS' for vessel 'END_SHIPZ'"},
        // Numbers past an int are errors, not indices wrapped round to small ones.
        {"PRPLEVEL 0:0.5 1:1", "PRPLEVEL 4294967296:0.5", 21, "entries are 'index:level'"},
        {"DOCKINFO 0:1,B", "DOCKINFO 4294967296:1,B", 23, "entries are 'port:matePort,MateName'"},
        {"  10.5 click 1", "  10.5 click 4294967297", 33, "click needs a control id"},
        {"13 thrust A main 0.5", "13 thrust A 4294967296 0.5", 35, "a group (main, retro, hover or a number)"},
    };
    for (const auto& c : cases) {
        try {
            sim::parseScenario(replaced(kGood, c.from, c.to), "bad.scn");
            ADD_FAILURE() << "no error for " << c.to;
        } catch (const sim::InputError& e) {
            EXPECT_EQ(e.line(), c.line) << c.to << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << c.to << ": " << e.what();
            // rfind with position 0 tests whether the message starts with the file name given to
            // parseScenario.
            EXPECT_EQ(std::string(e.what()).rfind("bad.scn", 0), 0u) << e.what();
        }
    }
    // Reading a path that does not exist fails with InputError like any other bad input.
    EXPECT_THROW(sim::readScenario("/nonexistent/none.scn"), sim::InputError);
}

TEST(ScenarioReader, AThrusterGroupMayBeAnyNumberAnIntHolds)
{
    // User groups have numbers of their own, beyond the named types: each reads as a
    // group type (the sanitizer build catches a value the type could not hold).
    for (const char* group : {"64", "8745", "2147483647"}) {
        const std::string text = replaced(kGood, "13 thrust A main 0.5", std::string("13 thrust A ") + group + " 0.5");
        EXPECT_NO_THROW(sim::parseScenario(text, "groups.scn")) << group;
    }
}
