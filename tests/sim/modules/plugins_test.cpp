// Plug-ins: the host's list file, loading from Modules/Plugin/, the order of the entry
// points, and the errors for a bad list or module.

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "sim/core/current_host.h"
#include "sim/base/errors.h"
#include "sim/core/host.h"
#include "sim/modules/plugins.h"
#include "tests/support/test_tree.h"

using testing_support::ScratchTree;

namespace {

// A tree with the test plug-in at Modules/Plugin/TestPlugin.so and the given list file.
struct PluginTree {
    explicit PluginTree(const std::string& list)
    {
        copy(TEST_PLUGIN, "TestPlugin");
        tree.write("Config/Plugins.cfg", list);
    }
    void copy(const char* file, const std::string& name) const
    {
        const std::filesystem::path to = tree.path() / "Modules/Plugin" / (name + ".so");
        std::filesystem::create_directories(to.parent_path());
        std::filesystem::copy_file(file, to);
    }
    std::filesystem::path plugin() const { return tree.path() / "Modules/Plugin/TestPlugin.so"; }
    ScratchTree tree;
};

// The test plug-in's log: a scratch file it appends to (through TEST_PLUGIN_LOG), which
// stays readable after the host has unloaded it.
class PluginLog {
public:
    PluginLog() { setenv("TEST_PLUGIN_LOG", file_.c_str(), 1); }
    ~PluginLog() { unsetenv("TEST_PLUGIN_LOG"); }
    std::string text() const
    {
        std::ifstream in(file_);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    ScratchTree dir_;
    std::filesystem::path file_ = dir_.path() / "plugin.log";
};

// A vessel whose pre-step callback notes itself in the host's journal.
class Stepper final : public VESSEL2 {
public:
    using VESSEL2::VESSEL2;
    void clbkPreStep(double, double, double) override { sim::currentHost()->journal().record("", "clbkPreStep"); }
};
VESSEL* stepperInit(OBJHANDLE h, int fm)
{
    return new Stepper(h, fm);
}
void stepperExit(VESSEL* v)
{
    delete static_cast<Stepper*>(v);
}

}  // namespace

TEST(Plugins, InitOnceThenPreStepAtTheStartOfEveryStepThenExit)
{
    PluginTree t("; the test plug-in\n\n  TestPlugin  ; trailing comment\n");
    PluginLog log;
    {
        sim::Host host(t.tree.path());
        host.createVessel("V", "Stepper", {&stepperInit, &stepperExit});
        EXPECT_EQ(log.text(), "");  // nothing before the host starts its plug-ins
        host.plugins().start();
        host.plugins().start();
        EXPECT_EQ(log.text(), "init;");
        ASSERT_EQ(host.plugins().loaded().size(), 1u);
        EXPECT_EQ(host.plugins().loaded()[0]->name, "TestPlugin");
        ASSERT_EQ(host.customCommands().list().size(), 1u);
        EXPECT_EQ(host.customCommands().list()[0].label, "Test Command");

        host.journal().enable();
        host.step(0.5);
        host.step(0.25);
        EXPECT_EQ(log.text(), "init;pre 0 0.5;pre 0.5 0.25;");
        // The plug-in's call comes before the vessel's own pre-step in each step.
        EXPECT_EQ(host.journal().ops(),
                  (std::vector<std::string>{"oapiGetVesselCount", "clbkPreStep", "oapiGetVesselCount", "clbkPreStep"}));
        EXPECT_TRUE(host.customCommands().pick("Test Command"));
    }
    // ExitModule ran as the host unloaded the plug-in, from the plug-in's own library
    // entry point: the host never calls it.
    EXPECT_EQ(log.text(), "init;pre 0 0.5;pre 0.5 0.25;command;exit;");
}

TEST(Plugins, WithoutAListNoPluginIsLoaded)
{
    ScratchTree tree;
    sim::Host host(tree.path());
    EXPECT_NO_THROW(host.plugins().start());
    EXPECT_TRUE(host.plugins().loaded().empty());
    host.step(0.1);
}

TEST(Plugins, BadListsAndModulesNameTheListLineAndStartNothing)
{
    // A list is read whole before anything loads; a plug-in that loaded before the one
    // that fails is unloaded again, so that its ExitModule has withdrawn what its
    // InitModule set up.
    const struct {
        const char* list;
        const char* problem;  // after "Config/Plugins.cfg:"
        const char* detail;
        const char* log;      // of the good test plug-in
    } cases[] = {
        {"; first\nTestPlugin\n\n../Escape\n", "4: '../Escape' is not a plug-in name below Modules/Plugin/", "",
         ""},
        {"TestPlugin\nTestPlugin\n", "2: plug-in 'TestPlugin' is listed twice (first on line 1)", "", ""},
        {"TestPlugin\nMissing\n", "2: plug-in 'Missing': ", "Modules/Plugin/Missing.so: module 'Missing' not found",
         "init;exit;"},
        {"NoEntry\n", "1: plug-in 'NoEntry': ",
         "NoEntry.so has none of the entry points InitModule, ExitModule, opcPreStep", ""},
        {"Garbage\n", "1: plug-in 'Garbage': ", "Modules/Plugin/Garbage.so: cannot load module", ""},
        {"BadRes\n", "1: plug-in 'BadRes': ", "BadRes.so: resources, byte 0: not a compiled resource file", ""},
    };
    for (const auto& c : cases) {
        PluginTree t(c.list);
        t.copy(NO_ENTRY_MODULE, "NoEntry");
        t.copy(BAD_RESOURCE_PLUGIN, "BadRes");
        t.tree.write("Modules/Plugin/Garbage.so", "not a shared library");
        PluginLog log;
        sim::Host host(t.tree.path());
        std::string message = "(no error)";
        try {
            host.plugins().start();
        } catch (const sim::InputError& e) {
            message = e.what();
        }
        const std::string where = (t.tree.path() / "Config/Plugins.cfg").string() + ":";
        EXPECT_NE(message.find(where + c.problem), std::string::npos) << message;
        EXPECT_NE(message.find(c.detail), std::string::npos) << message;
        EXPECT_TRUE(host.plugins().loaded().empty()) << message;
        EXPECT_TRUE(host.customCommands().list().empty()) << message;
        EXPECT_EQ(log.text(), c.log) << message;
    }
}

TEST(Plugins, APluginListedTwiceUnderAnySpellingIsRefusedNamingBothLines)
{
    // The list is refused before any plug-in loads: each duplicate names its own line and
    // the first one's. Spellings of one path are caught as the list is read; other names
    // for one file (links, and letter case where the file system ignores it) by the file's
    // identity.
    const struct {
        const char* list;
        const char* problem;  // after "Config/Plugins.cfg:"
    } cases[] = {
        {"TestPlugin\nTestPlugin\n", "2: plug-in 'TestPlugin' is listed twice (first on line 1)"},
        {"TestPlugin\n./TestPlugin\n", "2: plug-in './TestPlugin' is listed twice (first on line 1, as 'TestPlugin')"},
        {"TestPlugin ; the first\n\t TestPlugin  \t\n", "2: plug-in 'TestPlugin' is listed twice (first on line 1)"},
        {"; both\nSub/TestPlugin\nSub//TestPlugin\n", "3: plug-in 'Sub//TestPlugin' is listed twice (first on line 2"},
        {"Sub\\TestPlugin\nSub/./TestPlugin\n", "2: plug-in 'Sub/./TestPlugin' is listed twice (first on line 1"},
        {"Linked\nTestPlugin\n", "2: plug-in 'TestPlugin' is listed twice (first on line 1, as 'Linked'): both reach"},
        {"TestPlugin\nHard\n", "2: plug-in 'Hard' is listed twice (first on line 1, as 'TestPlugin'): both reach"},
        {"TestPlugin\nHere/TestPlugin\n", "2: plug-in 'Here/TestPlugin' is listed twice (first on line 1"},
        {"Sub/TestPlugin\nLinkedSub/TestPlugin\n", "2: plug-in 'LinkedSub/TestPlugin' is listed twice (first on line 1"},
    };
    for (const auto& c : cases) {
        PluginTree t(c.list);
        const std::filesystem::path dir = t.tree.path() / "Modules/Plugin";
        t.copy(TEST_PLUGIN, "Sub/TestPlugin");
        std::filesystem::create_symlink("TestPlugin.so", dir / "Linked.so");
        std::filesystem::create_hard_link(dir / "TestPlugin.so", dir / "Hard.so");
        std::filesystem::create_directory_symlink(".", dir / "Here");
        std::filesystem::create_directory_symlink("Sub", dir / "LinkedSub");
        PluginLog log;
        sim::Host host(t.tree.path());
        std::string message = "(no error)";
        try {
            host.plugins().start();
        } catch (const sim::InputError& e) {
            message = e.what();
        }
        EXPECT_NE(message.find((t.tree.path() / "Config/Plugins.cfg").string() + ":" + c.problem), std::string::npos)
            << message;
        EXPECT_TRUE(host.plugins().loaded().empty()) << message;
        EXPECT_EQ(log.text(), "") << message;  // none started, not even the first
    }
}

TEST(Plugins, DistinctPluginsInOneListAllLoad)
{
    // Names alike but for the folder, and a subfolder's plug-in: different files.
    PluginTree t("TestPlugin\nSub/TestPlugin\n");
    t.copy(TEST_PLUGIN, "Sub/TestPlugin");
    PluginLog log;
    sim::Host host(t.tree.path());
    host.plugins().start();
    ASSERT_EQ(host.plugins().loaded().size(), 2u);
    EXPECT_NE(host.plugins().loaded()[0]->library, host.plugins().loaded()[1]->library);
}

TEST(Plugins, AListNamesAtMostAThousandPlugins)
{
    std::string list = "; many\n";
    for (std::size_t i = 0; i < sim::kMaxPlugins; ++i)
        list += "P" + std::to_string(i) + "\n";
    std::istringstream full(list);
    EXPECT_EQ(sim::readPluginList(full, "Plugins.cfg").size(), sim::kMaxPlugins);
    std::istringstream over(list + "\nOneMore\n");
    try {
        sim::readPluginList(over, "Plugins.cfg");
        ADD_FAILURE() << "a list of more than " << sim::kMaxPlugins << " plug-ins was read";
    } catch (const sim::InputError& e) {
        EXPECT_EQ(std::string(e.what()), "Plugins.cfg:1003: more than 1000 plug-ins are listed");
    }
}
