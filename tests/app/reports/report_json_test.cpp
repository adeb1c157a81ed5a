// The JSON report rendered from a hand-made report (report_fixture.h): each field where
// the manual says it is, texts in UTF-8, infinite figures null.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/reports/report_json.h"
#include "tests/app/reports/report_fixture.h"

using json = nlohmann::json;

// Each expected field is read through a JSON pointer, so keys the list does not name could hold
// anything; the size checks after the loop close that gap for the events and vessels arrays.
TEST(ReportJson, EachFieldWhereTheManualSaysItIs)
{
    // Dumping to text and parsing again checks what a reader of the file gets rather than the
    // value in memory; dump() throws on text that is not valid UTF-8, so the degree sign at
    // events/2 must already be UTF-8 here.
    const json j = json::parse(app::reportJson(testing_support::fixtureReport()).dump());
    // A pointer to one member checks only that member, while a whole object must match exactly,
    // extra keys included: for example, events/7 given as just time and kind proves that a debug
    // event with an empty line has no "text" key. The nullptr values expect JSON null, such as the
    // open orbit's apoapsis and period.
    const std::vector<std::pair<const char*, json>> fields = {
        {"/scenario", "Scenarios/Test/fixture.scn"},
        {"/title", "A fixture"},
        {"/step", 0.1},
        {"/endTime", 100.0},
        // Events: their own fields by kind, texts in UTF-8.
        {"/events/0", {{"time", 5.0}, {"kind", "action"}, {"text", "click 1 (due at 4.95 s)"}, {"scheduled", 4.95}}},
        {"/events/1", {{"time", 5.0}, {"kind", "command"}, {"text", "Veskar Payload Release"}}},
        {"/events/2/text", "Release \u00B0"},
        {"/events/3", {{"time", 10.0}, {"kind", "control-text"}, {"text", "Disarm"}}},
        // A docking and an undocking: both vessels' state vectors just after.
        {"/events/4",
         {{"time", 20.0}, {"kind", "dock"}, {"vessel", "Sh\x1b" "ade1"}, {"port", 1}, {"mate", "Canister"}, {"matePort", 2},
          {"vesselState", {{"pos", {1.0, 2.0, 3.0}}, {"vel", {4.0, 5.0, 6.0}}}},
          {"mateState", {{"pos", {7.0, 8.0, 9.0}}, {"vel", {10.0, 11.0, 12.0}}}}}},
        {"/events/5/kind", "undock"},
        {"/events/5/vesselState", {{"pos", {1.0, 0.0, 0.0}}, {"vel", {0.0, 1.0, 0.0}}}},
        {"/events/5/mateState", {{"pos", {2.0, 0.0, 1.0}}, {"vel", {0.0, 2.0, 0.0}}}},
        {"/events/6",
         {{"time", 62.7}, {"kind", "release"}, {"vessel", "Veskar1"}, {"port", 4}, {"mate", "Canister"}, {"matePort", 0},
          {"vesselState", {{"pos", {4.0, 0.0, 0.0}}, {"vel", {0.0, 1.0, 0.0}}}},
          {"mateState", {{"pos", {0.0, 0.0, 1.0}}, {"vel", {0.0, 2.0, 0.0}}}},
          {"angle", 0.001}}},
        {"/events/7", {{"time", 62.7}, {"kind", "debug"}}},  // an empty line: no text
        {"/events/8/kind", "dialog-close"},
        {"/eventsLeftOut", {{"action", 3}, {"debug", 1200}}},
        // The release, its orbits as given.
        {"/release/time", 62.7},
        {"/release/angle", 0.001},
        {"/release/wholeBefore", {"Veskar1", "Canister"}},
        {"/release/payloadSpeed", 8500.0},
        {"/release/centreSpeed", 7672.6},
        {"/release/speedGain", 827.4},
        {"/release/centreOrbitBefore",
         {{"periapsisAltitude", 400e3}, {"apoapsisAltitude", 400e3}, {"eccentricity", 0.0}, {"period", 5544.0}, {"bound", true}}},
        {"/release/payloadOrbit/apoapsisAltitude", 9000e3},
        {"/release/tetherState", {{"pos", {6770e3, 0.0, 0.0}}, {"vel", {0.0, 7600.0, 0.0}}}},
        {"/release/payloadState", {{"pos", {6830e3, 0.0, 0.0}}, {"vel", {0.0, 8500.0, 0.0}}}},
        // A member of a docked whole: its own state, the whole's orbit and state.
        {"/vessels/0/name", "Veskar1"},
        {"/vessels/0/pos", {6771e3, 0.0, 0.0}},
        {"/vessels/0/dockedTo", json::array({{{"port", 4}, {"mate", "Canister"}, {"matePort", 0}}})},
        {"/vessels/0/orbit/of", "superstructure"},
        {"/vessels/0/superstructure",
         {{"members", {"Veskar1", "Canister"}}, {"mass", 298000.0}, {"pos", {6771.4e3, 0.0, 0.0}}, {"vel", {0.0, 7673.1, 0.0}}}},
        {"/vessels/2/superstructure/members", {"Veskar1", "Canister"}},
        // A free vessel on an open orbit: no apoapsis, no period.
        {"/vessels/1/name", "Sh\x1b" "ade1"},
        {"/vessels/1/class", "QRM_Shade"},
        {"/vessels/1/orbit",
         {{"periapsisAltitude", 300e3}, {"apoapsisAltitude", nullptr}, {"eccentricity", 1.25}, {"period", nullptr},
          {"bound", false}, {"of", "vessel"}}},
        {"/vessels/1/superstructure", nullptr},
        {"/debugString", ""},
        {"/warnings", {"Meshes/a.msh:3: bad line (given 2 times)"}},
    };
    // at() with a json_pointer throws when the path is absent, so a missing field fails the test
    // rather than comparing as null; the pointer is streamed so that a failure names the field.
    for (const auto& [pointer, value] : fields)
        EXPECT_EQ(j.at(json::json_pointer(pointer)), value) << pointer;
    // The pointers above reach events 0 to 8 and vessels 0 to 2, so these sizes prove that nothing
    // else was added to either array.
    EXPECT_EQ(j["events"].size(), 9u);
    EXPECT_EQ(j["vessels"].size(), 3u);
    // The key is absent for the fixture's report, and the next test sets warningsLeftOut to 5 and
    // sees it appear, so the key follows that count.
    EXPECT_FALSE(j.contains("warningsLeftOut"));
}

// The three edits drop two optional keys and add one, so this test checks both a key leaving the
// object and a key joining it.
TEST(ReportJson, WithoutAReleaseOrLeftOutEventsTheirKeysAreAbsent)
{
    app::RunReport r = testing_support::fixtureReport();
    r.release.reset();
    r.eventsLeftOut.clear();
    r.warningsLeftOut = 5;
    // ordered_json keeps keys in the order they were inserted, so the items() loop below sees the
    // order the report is built in rather than an alphabetical one.
    const nlohmann::ordered_json j = app::reportJson(r);
    EXPECT_FALSE(j.contains("release"));
    EXPECT_FALSE(j.contains("eventsLeftOut"));
    EXPECT_EQ(j["warningsLeftOut"], 5);
    std::vector<std::string> keys;
    for (const auto& [key, value] : j.items())
        keys.push_back(key);
    // This is the top-level order with "release" and "eventsLeftOut" gone; where those two keys
    // sit when they are present is not checked here.
    EXPECT_EQ(keys, (std::vector<std::string>{"scenario", "title", "step", "endTime", "events", "vessels", "debugString",
                                              "warnings", "warningsLeftOut"}));
}
