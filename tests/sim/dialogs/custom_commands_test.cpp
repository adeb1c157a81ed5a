// Custom commands: registered and withdrawn through the host functions, picked by label.

#include <gtest/gtest.h>

#include "sim/core/host.h"
#include "tests/support/host_text.h"
#include "tests/support/test_tree.h"

namespace {

// Each callback appends its tag and the context it was handed, so a test can check which commands
// ran, in what order and with which context.
std::vector<std::pair<std::string, void*>> g_ran;
// Must hold the id returned when "Once" was registered before withdrawSelf runs, since the
// callback withdraws by this id.
DWORD g_selfId = 0;

void recordA(void* context)
{
    g_ran.emplace_back("A", context);
}
void recordB(void* context)
{
    g_ran.emplace_back("B", context);
}
// Withdraws itself while it runs.
void withdrawSelf(void*)
{
    g_ran.emplace_back("self", nullptr);
    // Withdrawing the running command must succeed; the second pick of "Once" then finds nothing
    // and g_ran keeps one entry.
    EXPECT_TRUE(oapiUnregisterCustomCmd(g_selfId));
}

class CustomCommandsTest : public ::testing::Test {
protected:
    // g_ran is shared by every test, so each fixture starts it empty.
    CustomCommandsTest() { g_ran.clear(); }
    testing_support::ScratchTree tree;
    // Declared after tree, so tree is constructed first and its path exists when the host is
    // built.
    sim::Host host{tree.path()};
};

}  // namespace

TEST_F(CustomCommandsTest, PickedByLabelWithTheirContext)
{
    int contextA = 0;
    const DWORD a = oapiRegisterCustomCmd(testing_support::hostText("Alpha"), testing_support::hostText("first"), recordA, &contextA);
    // A null description is kept as an empty one, as the check on list[1] shows.
    const DWORD b = oapiRegisterCustomCmd(testing_support::hostText("Beta"), nullptr, recordB, nullptr);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    const auto& list = host.customCommands().list();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].label, "Alpha");
    EXPECT_EQ(list[0].description, "first");
    EXPECT_EQ(list[1].description, "");

    EXPECT_TRUE(host.customCommands().pick("Beta"));
    EXPECT_TRUE(host.customCommands().pick("Alpha"));
    // Labels match case-sensitively: "alpha" picks nothing and runs nothing.
    EXPECT_FALSE(host.customCommands().pick("alpha"));
    EXPECT_EQ(g_ran, (std::vector<std::pair<std::string, void*>>{{"B", nullptr}, {"A", &contextA}}));

    EXPECT_TRUE(oapiUnregisterCustomCmd(a));
    // A second withdrawal of the same id fails.
    EXPECT_FALSE(oapiUnregisterCustomCmd(a));
    EXPECT_FALSE(host.customCommands().pick("Alpha"));
    // Ids are not handed out again.
    EXPECT_NE(oapiRegisterCustomCmd(testing_support::hostText("Gamma"), testing_support::hostText(""), recordA, nullptr), a);
}

TEST_F(CustomCommandsTest, WithoutALabelOrCallbackNothingIsRegistered)
{
    EXPECT_EQ(oapiRegisterCustomCmd(nullptr, testing_support::hostText("d"), recordA, nullptr), 0u);
    // An empty label is refused like a null one.
    EXPECT_EQ(oapiRegisterCustomCmd(testing_support::hostText(""), testing_support::hostText("d"), recordA, nullptr), 0u);
    EXPECT_EQ(oapiRegisterCustomCmd(testing_support::hostText("Label"), testing_support::hostText("d"), nullptr, nullptr), 0u);
    EXPECT_TRUE(host.customCommands().list().empty());
    // Zero is what a refused registration returns, so it names no command.
    EXPECT_FALSE(oapiUnregisterCustomCmd(0));
}

TEST_F(CustomCommandsTest, ACommandMayWithdrawItselfWhileItRuns)
{
    g_selfId = oapiRegisterCustomCmd(testing_support::hostText("Once"), testing_support::hostText(""), withdrawSelf, nullptr);
    EXPECT_TRUE(host.customCommands().pick("Once"));
    EXPECT_FALSE(host.customCommands().pick("Once"));
    EXPECT_EQ(g_ran.size(), 1u);
}

TEST_F(CustomCommandsTest, RunByIdTheOneChosenOfTwoWithOneLabel)
{
    oapiRegisterCustomCmd(testing_support::hostText("Same"), testing_support::hostText(""), recordA, nullptr);
    const DWORD second = oapiRegisterCustomCmd(testing_support::hostText("Same"), testing_support::hostText(""), recordB, nullptr);
    // run goes by id, so it reaches recordB although recordA was registered first under the same
    // label.
    EXPECT_TRUE(host.customCommands().run(second));
    EXPECT_TRUE(host.customCommands().pick("Same"));  // by label: the first
    // Nothing was registered after second, so second + 1 names no command.
    EXPECT_FALSE(host.customCommands().run(second + 1));
    EXPECT_EQ(g_ran, (std::vector<std::pair<std::string, void*>>{{"B", nullptr}, {"A", nullptr}}));
}
