// The class configuration reader.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sim/modules/class_config.h"
#include "sim/base/errors.h"
#include "tests/support/test_tree.h"
#include "tests/support/vector_expect.h"

using testing_support::ScratchTree;

TEST(ClassConfig, KeysCommentsAndDockList)
{
    ScratchTree tree;
    const auto file = tree.write("Config/Vessels/Box.cfg",
                                 "; a payload\n"
                                 "classname = Box   ; trailing comment\n"
                                 "MASS = 1500\n"
                                 "Inertia = 1 2 3\n"
                                 "BEGIN_DOCKLIST\n"
                                 "  0 0 1.5   0 0 1   0 1 0\n"
                                 "END_DOCKLIST\n");
    const sim::ClassConfig cfg = sim::readClassConfig(file);
    EXPECT_EQ(cfg.className(), "Box");
    EXPECT_EQ(cfg.number("mass"), 1500.0);  // keys in any case
    EXPECT_VEC_NEAR(*cfg.vector("INERTIA"), (VECTOR3{1, 2, 3}), 0.0);
    // Box.cfg has no Module key, so the class has no module.
    EXPECT_FALSE(cfg.module());
    // keys() keeps each key as the file spells it, in an order that ignores case (classname,
    // Inertia, MASS). This is not the file's order, which had MASS before Inertia.
    EXPECT_EQ(cfg.keys(), (std::vector<std::string>{"classname", "Inertia", "MASS"}));
    EXPECT_EQ(cfg.line("Mass"), 3);
    EXPECT_EQ(cfg.line("inertia"), 4);
    EXPECT_EQ(cfg.line("Module"), 0);
    ASSERT_EQ(cfg.docks.size(), 1u);
    // pos is the dock line's first three numbers and rot its last three; the middle three are not
    // checked here.
    EXPECT_VEC_NEAR(cfg.docks[0].pos, (VECTOR3{0, 0, 1.5}), 0.0);
    EXPECT_VEC_NEAR(cfg.docks[0].rot, (VECTOR3{0, 1, 0}), 0.0);
    // findClassConfig maps a class name to Config/Vessels/<name>.cfg below the given root.
    EXPECT_EQ(sim::findClassConfig(tree.path(), "Box"), file);
}

TEST(ClassConfig, BadInputNamesFileLineAndProblem)
{
    // Each case gives the line the error must carry and a piece of its message. A key given twice
    // is matched without regard to case and reported at its second line. An open dock list is
    // reported at its first entry. Mass and Inertia are checked while reading, so 0, negatives, an
    // overflowing 1e999, nan and inf are all refused there.
    struct Case {
        const char* text;
        int line;
        const char* problem;
    } cases[] = {
        {"ClassName = X\nno equals sign here\n", 2, "expected 'Key = Value'"},
        {"= 5\n", 1, "no key"},
        {"BEGIN_DOCKLIST\n0 0 0 0 0 1\nEND_DOCKLIST\n", 2, "nine numbers"},
        {"BEGIN_DOCKLIST\n0 0 0 0 0 1 0 1 0\n", 2, "without END_DOCKLIST"},
        {"Mass = 1\nSize = 2\nMASS = 3\n", 3, "'MASS' is given twice: on line 1 and on line 3"},
        {"Size = 2\nMass = 12kg\n", 2, "Mass is not a number: '12kg'"},
        {"Mass = 0\n", 1, "Mass must be above 0 kg, not '0'"},
        {"Mass = -5\n", 1, "Mass must be above 0 kg"},
        {"Mass = 1e999\n", 1, "Mass is not a number"},
        {"Mass = nan\n", 1, "Mass is not a number"},
        {"Inertia = 1 2\n", 1, "Inertia needs three numbers: '1 2'"},
        {"Inertia = 1 0 1\n", 1, "Inertia needs three numbers above 0 m^2, not '1 0 1'"},
        {"Inertia = 1 -2 1\n", 1, "Inertia needs three numbers above 0 m^2"},
        {"Inertia = 1 inf 1\n", 1, "Inertia needs three numbers"},
    };
    for (const Case& c : cases) {
        ScratchTree tree;
        const auto file = tree.write("X.cfg", c.text);
        try {
            sim::readClassConfig(file);
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const sim::InputError& e) {
            EXPECT_EQ(e.file(), file);
            EXPECT_EQ(e.line(), c.line) << c.text;
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
            // The message starts its place as "file:line", so each case also checks that text.
            EXPECT_NE(std::string(e.what()).find(file.string() + ":" + std::to_string(c.line)), std::string::npos);
        }
    }
}

// Keys other than Mass and Inertia are not parsed while reading, so this file reads without error.
// A malformed value is reported only when number() or vector() is called, still with its line.
TEST(ClassConfig, OtherMalformedNumbersAreReportedWhenAsked)
{
    ScratchTree tree;
    const auto file = tree.write("X.cfg", "Size = 12kg\nCameraOffset = 1 2\n");
    const sim::ClassConfig cfg = sim::readClassConfig(file);
    // The inner catch checks the line and rethrows, so EXPECT_THROW still sees an InputError.
    EXPECT_THROW(
        {
            try {
                cfg.number("Size");
            } catch (const sim::InputError& e) {
                EXPECT_EQ(e.line(), 1);
                throw;
            }
        },
        sim::InputError);
    EXPECT_THROW(cfg.vector("CameraOffset"), sim::InputError);
}

TEST(ClassConfig, FilesThatCannotBeReadSayWhy)
{
    ScratchTree tree;
    // A folder named like a class file: findClassConfig finds it by name, but reading it must fail
    // with its own reason.
    std::filesystem::create_directories(tree.path() / "Config/Vessels/Folder.cfg");
    const struct {
        std::filesystem::path file;
        const char* problem;
    } cases[] = {
        {tree.path() / "none.cfg", "cannot read the class configuration: No such file or directory"},
        {sim::findClassConfig(tree.path(), "Folder"), "cannot read the class configuration: it is a folder, not a file"},
    };
    for (const auto& c : cases) {
        try {
            sim::readClassConfig(c.file);
            ADD_FAILURE() << c.file << " was read";
        } catch (const sim::InputError& e) {
            EXPECT_EQ(e.file(), c.file);
            // problem() is the bare reason without the file's place, so it is compared whole. A
            // missing file's reason includes the system's error text.
            EXPECT_EQ(e.problem(), c.problem);
        }
    }
}

// The class name must stay a plain name below the configuration folder. Neither a relative name
// climbing out with ".." nor an absolute path may reach a file, even when one exists there, like
// secret.cfg.
TEST(ClassConfig, MissingFilesAndUnsafeNames)
{
    ScratchTree tree;
    EXPECT_THROW(sim::readClassConfig(tree.path() / "none.cfg"), sim::InputError);
    EXPECT_THROW(sim::findClassConfig(tree.path(), "Nothing"), sim::InputError);
    tree.write("secret.cfg", "Mass = 1\n");
    tree.write("Config/Vessels/x", "");
    EXPECT_THROW(sim::findClassConfig(tree.path() / "Config", "../../secret"), sim::InputError);
    EXPECT_THROW(sim::findClassConfig(tree.path(), "/etc/passwd"), sim::InputError);
}
