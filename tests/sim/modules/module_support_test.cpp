// The host's side of the support code every module carries: Date2Int, and InitLib as the
// modules' library entry points reach it when they load.

#include <gtest/gtest.h>

#include "host/module.h"
#include "sim/core/host.h"
#include "tests/support/host_text.h"
#include "tests/support/test_tree.h"

TEST(Date2Int, CompilerDatesBecomeYymmdd)
{
    const struct {
        const char* date;
        int value;
    } cases[] = {
        {"Dec 12 2026", 261212}, {"Jan  1 2000", 101},   {"Feb 29 2024", 240229}, {"Oct 31 1999", 991031},
        {"Dec 12 26", 0},        {"Dez 12 2026", 0},     {"Dec 32 2026", 0},      {"Dec  0 2026", 0},
        {"Dec 1x 2026", 0},      {"Dec 12 2026 ", 0},    {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Date2Int(testing_support::hostText(c.date)), c.value) << c.date;
    EXPECT_EQ(Date2Int(nullptr), 0);
}

TEST(InitLib, EachModuleAnnouncesItselfWithItsVersionAsItLoads)
{
    sim::Host host(testing_support::buildTree());
    EXPECT_TRUE(host.modulesSeen().empty());
    host.createVessel("Shade", "QRM_Shade");
    ASSERT_EQ(host.modulesSeen().size(), 1u);
    const sim::Host::ModuleNote& note = host.modulesSeen()[0];
    EXPECT_EQ(std::filesystem::path(note.file).filename(), "QRM_Shade.so");

    // The version the module gives through its GetModuleVersion: its build date, yymmdd.
    const auto version = host.modules().load("QRM_Shade").function<GetModuleVersionFunc>("GetModuleVersion");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(note.version, version());
    const int month = note.version / 100 % 100;
    const int day = note.version % 100;
    EXPECT_TRUE(month >= 1 && month <= 12 && day >= 1 && day <= 31) << note.version;

    // A second vessel of the class loads nothing: the module announced itself once.
    host.createVessel("Shade2", "QRM_Shade");
    EXPECT_EQ(host.modulesSeen().size(), 1u);
}

TEST(InitLib, AnAddressThatIsNoModuleIsIgnored)
{
    sim::Host host(testing_support::buildTree());
    int notAModule = 0;
    InitLib(nullptr);
    InitLib(reinterpret_cast<HINSTANCE>(&notAModule));
    EXPECT_TRUE(host.modulesSeen().empty());
}
