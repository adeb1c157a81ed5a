// `veskar-sim inspect` also shows the plug-ins the host started and their commands.

#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/cli/commands.h"
#include "sim/base/errors.h"
#include "tests/support/test_tree.h"

// Runs inspect in process on the build tree, once as JSON and once as text, and checks the one
// plug-in, its one custom command and the order in which the modules loaded.
TEST(InspectPlugins, ListsThePluginsAndTheirCommands)
{
    std::ostringstream json;
    // The flag after the class name selects JSON when true; the call with false below gets the
    // text report.
    ASSERT_EQ(app::runInspect(testing_support::buildTree(), {"Veskar", true}, json), 0);
    const auto j = nlohmann::json::parse(json.str());
    EXPECT_EQ(j["plugins"], nlohmann::json::array({"VeskarPayloadRelease"}));
    ASSERT_EQ(j["customCommands"].size(), 1u);
    EXPECT_EQ(j["customCommands"][0]["label"], "Veskar Payload Release");
    EXPECT_EQ(j["customCommands"][0]["description"], "Opens the Veskar Payload Release dialog");
    // Each module announced itself once as it loaded, the tether (which the plug-in links
    // against, so it starts first) before the plug-in, with its build date as yymmdd.
    ASSERT_EQ(j["modules"].size(), 2u) << j["modules"];
    EXPECT_EQ(j["modules"][0]["file"], "Veskar.so");
    EXPECT_EQ(j["modules"][1]["file"], "VeskarPayloadRelease.so");
    for (const auto& m : j["modules"]) {
        // The version is read as yymmdd: version / 100 % 100 is the month, 1 to 12, and version %
        // 100 the day, 1 to 31; the year is not checked.
        const int version = m["version"];
        EXPECT_TRUE(version / 100 % 100 >= 1 && version / 100 % 100 <= 12 && version % 100 >= 1 && version % 100 <= 31)
            << m;
    }

    std::ostringstream text;
    ASSERT_EQ(app::runInspect(testing_support::buildTree(), {"Veskar", false}, text), 0);
    EXPECT_NE(text.str().find("Custom commands\n  [1] Veskar Payload Release: Opens the Veskar Payload Release dialog\n"),
              std::string::npos)
        << text.str();
}

TEST(InspectPlugins, APluginListNamingAMissingModuleIsAnError)
{
    testing_support::ScratchTree tree;
    tree.copyFromBuild("Config/Vessels/Veskar.cfg");
    tree.copyFromBuild("Modules/Veskar.so");
    // The first line of the list is a comment, so NotThere is on the second line, the line the
    // error must name.
    tree.write("Config/Plugins.cfg", "; plug-ins\nNotThere\n");
    std::ostringstream out;
    try {
        app::runInspect(tree.path(), {"Veskar", true}, out);
        // Reached only if runInspect returned instead of throwing.
        ADD_FAILURE() << "no error";
    } catch (const sim::InputError& e) {
        EXPECT_EQ(e.file(), tree.path() / "Config/Plugins.cfg");
        EXPECT_EQ(e.line(), 2);
        EXPECT_NE(e.problem().find("plug-in 'NotThere'"), std::string::npos) << e.what();
    }
}
