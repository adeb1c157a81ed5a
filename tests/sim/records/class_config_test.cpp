// The class configuration reader.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sim/records/class_config.h"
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
    // "MASS = 1500" is found by "mass": keys are matched without regard to case, while their
    // spelling in the file is kept.
    EXPECT_EQ(cfg.number("mass"), 1500.0);  // keys in any case
    EXPECT_VEC_NEAR(*cfg.vector("INERTIA"), (VECTOR3{1, 2, 3}), 0.0);
    EXPECT_FALSE(cfg.module());
    // keys() lists each key once, as spelled in the file, ordered without regard to case (c, I,
    // M). Plain byte order would put "classname" last. Comment lines and dock lines give no keys.
    EXPECT_EQ(cfg.keys(), (std::vector<std::string>{"classname", "Inertia", "MASS"}));
    EXPECT_EQ(cfg.line("Mass"), 3);
    EXPECT_EQ(cfg.line("inertia"), 4);
    EXPECT_EQ(cfg.line("Module"), 0);
    // The one dock line holds nine numbers in three triples: position, then approach direction,
    // then rotation reference. pos takes the first triple and rot the third.
    ASSERT_EQ(cfg.docks.size(), 1u);
    EXPECT_VEC_NEAR(cfg.docks[0].pos, (VECTOR3{0, 0, 1.5}), 0.0);
    EXPECT_VEC_NEAR(cfg.docks[0].rot, (VECTOR3{0, 1, 0}), 0.0);
    // findClassConfig resolves a class name under the given root to the file the test wrote at
    // Config/Vessels/Box.cfg.
    EXPECT_EQ(sim::findClassConfig(tree.path(), "Box"), file);
}

TEST(ClassConfig, BadInputNamesFileLineAndProblem)
{
    // Each case gives the line the error must name and a text that must appear somewhere in the
    // message.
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
    // A fresh ScratchTree for each case, so each case's X.cfg holds only that case's text.
    for (const Case& c : cases) {
        ScratchTree tree;
        const auto file = tree.write("X.cfg", c.text);
        try {
            sim::readClassConfig(file);
            // ADD_FAILURE, not FAIL, so one accepted case does not stop the remaining ones from
            // being tried.
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const sim::InputError& e) {
            EXPECT_EQ(e.file(), file);
            EXPECT_EQ(e.line(), c.line) << c.text;
            // what() carries the problem text. The next check requires it to also carry a
            // "file:line" prefix, e.g. ".../X.cfg:3" for the duplicated MASS key.
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(file.string() + ":" + std::to_string(c.line)), std::string::npos);
        }
    }
}

TEST(ClassConfig, OtherMalformedNumbersAreRefusedAtTheirLine)
{
    // Every number the host takes is checked as the file is read, not when first asked.
    const struct {
        const char* text;
        int line;
        const char* problem;
    } cases[] = {
        {"Size = 12kg\n", 1, "Size is not a number: '12kg'"},
        {"Mass = 1\nCameraOffset = 1 2\n", 2, "CameraOffset needs three numbers: '1 2'"},
        {"MaxFuel = fuel\n", 1, "MaxFuel is not a number: 'fuel'"},
    };
    // These keys are never queried after the read, so a refusal can only come from checks made
    // while the file is read.
    for (const auto& c : cases) {
        ScratchTree tree;
        const auto file = tree.write("X.cfg", c.text);
        try {
            sim::readClassConfig(file);
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const sim::InputError& e) {
            EXPECT_EQ(e.line(), c.line) << c.text;
            // problem() is compared exactly: it holds only the problem and value, without the file
            // and line that what() adds.
            EXPECT_EQ(e.problem(), c.problem);
        }
    }
}

// A configuration that cannot be built is refused at its line, with the problem and the
// value named: ports whose axes give no frame or whose position is absurd, and numbers
// out of the range the host computes with.
TEST(ClassConfig, GeometryThatCannotBeBuiltIsRefusedAtItsLine)
{
    // name feeds SCOPED_TRACE below, so a failure names its case rather than only its loop pass.
    const struct {
        const char* name;
        const char* text;
        int line;
        const char* problem;
    } cases[] = {
        {"zero approach direction", "BEGIN_DOCKLIST\n0 0 1  0 0 0  0 1 0\nEND_DOCKLIST\n", 2,
         "port 0: the approach direction (0, 0, 0) is zero, so it points nowhere"},
        {"zero rotation reference, second port", "BEGIN_DOCKLIST\n0 0 1 0 0 1 0 1 0\n; next\n0 0 -1 0 0 -1 -0 0 0\nEND_DOCKLIST\n",
         4, "port 1: the rotation reference (-0, 0, 0) is zero"},
        {"parallel axes", "BEGIN_DOCKLIST\n0 0 1  0 0 1  0 0 5\nEND_DOCKLIST\n", 2,
         "port 0: the approach direction (0, 0, 1) and the rotation reference (0, 0, 5) are parallel"},
        {"opposite axes", "BEGIN_DOCKLIST\n0 0 1  1 1 0  -2 -2 0\nEND_DOCKLIST\n", 2, "are parallel"},
        {"axes within 1e-9 rad", "BEGIN_DOCKLIST\n0 0 1  1 0 0  1 1e-10 0\nEND_DOCKLIST\n", 2, "are parallel"},
        {"NaN in the direction", "BEGIN_DOCKLIST\n0 0 1  0 nan 1  0 1 0\nEND_DOCKLIST\n", 2,
         "dock line: dy is not a finite number: 'nan'"},
        {"infinite position", "BEGIN_DOCKLIST\n0 -inf 1  0 0 1  0 1 0\nEND_DOCKLIST\n", 2,
         "dock line: y is not a finite number: '-inf'"},
        {"overflowing reference", "BEGIN_DOCKLIST\n0 0 1  0 0 1  0 1e400 0\nEND_DOCKLIST\n", 2,
         "dock line: ry is not a finite number: '1e400'"},
        {"absurd position", "BEGIN_DOCKLIST\n2e10 0 1  0 0 1  0 1 0\nEND_DOCKLIST\n", 2,
         "port 0: the position (2e+10, 0, 1) is beyond 1e+10 m from the vessel's origin"},
        {"direction too short for a unit vector", "BEGIN_DOCKLIST\n0 0 1  0 0 1e-170  0 1 0\nEND_DOCKLIST\n", 2,
         "the approach direction (0, 0, 1e-170) is too short to be made a unit vector"},
        {"direction too long for a unit vector", "BEGIN_DOCKLIST\n0 0 1  0 0 1  0 1e170 0\nEND_DOCKLIST\n", 2,
         "the rotation reference (0, 1e+170, 0) is too long"},
        {"ten numbers", "BEGIN_DOCKLIST\n0 0 1  0 0 1  0 1 0 7\nEND_DOCKLIST\n", 2, "found 10 words"},
        {"absurd mass", "Mass = 1e13\n", 1, "Mass must be at most 1e+12 kg, not '1e13'"},
        {"negative size", "Size = -1\n", 1, "Size must be at least 0 m, not '-1'"},
        {"absurd size", "Size = 1e11\n", 1, "Size must be at most 1e+10 m, not '1e11'"},
        {"negative fuel", "MaxFuel = -500\n", 1, "MaxFuel must be at least 0 kg, not '-500'"},
        {"absurd inertia", "Inertia = 1 1 1e21\n", 1, "Inertia needs three numbers of at most 1e+20 m^2"},
        {"inertia of no body", "Inertia = 1e4 1e20 1e10\n", 1,
         "Inertia (10000, 1e+20, 1e+10) is no rigid body's: no moment may exceed the sum of the other two"},
        {"inertia of no body, barely", "Inertia = 1 1 2.00001\n", 1, "is no rigid body's"},
        {"absurd camera offset", "CameraOffset = 0 0 -3e10\n", 1,
         "CameraOffset (0, 0, -3e+10) is beyond 1e+10 m"},
        {"NaN camera offset", "CameraOffset = 0 nan 0\n", 1, "CameraOffset needs three numbers: '0 nan 0'"},
    };
    // The trace stays in effect for the whole loop body, including the checks inside the catch.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchTree tree;
        const auto file = tree.write("X.cfg", c.text);
        try {
            sim::readClassConfig(file);
            ADD_FAILURE() << "accepted";
        } catch (const sim::InputError& e) {
            EXPECT_EQ(e.file(), file);
            EXPECT_EQ(e.line(), c.line);
            EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.problem();
        }
    }
}

TEST(ClassConfig, PortsNearTheLimitsAreKept)
{
    // What is refused above is a bound, not a taste: the same values just inside it are read.
    ScratchTree tree;
    // Each value sits at the bound refused in the previous test. Mass 1e12 is kept where 1e13 was
    // refused, and Size and MaxFuel of 0 are kept. Inertia 1e20 1e20 1e-30 keeps the sum rule,
    // since 1e20 is not above 1e20 + 1e-30.
    const auto file = tree.write("X.cfg",
                                 "Mass = 1e12\nSize = 0\nMaxFuel = 0\nInertia = 1e20 1e20 1e-30\nCameraOffset = -1e10 0 1e10\n"
                                 "BEGIN_DOCKLIST\n"
                                 "1e10 -1e10 0   0 0 1e-150   1e-150 0 0\n"  // short but sound axes
                                 "0 0 0          1 0 0        1 1e-8 0\n"    // 1e-8 rad apart
                                 "END_DOCKLIST\n");
    const sim::ClassConfig cfg = sim::readClassConfig(file);
    // Both ports survive: axes of length 1e-150 can still be normalised, and 1e-8 rad lies outside
    // the 1e-9 rad treated as parallel.
    ASSERT_EQ(cfg.docks.size(), 2u);
    EXPECT_VEC_NEAR(cfg.docks[0].pos, (VECTOR3{1e10, -1e10, 0}), 0.0);
    // Tolerance 0.0: rot is kept exactly as written and is not turned into a unit vector.
    EXPECT_VEC_NEAR(cfg.docks[1].rot, (VECTOR3{1, 1e-8, 0}), 0.0);
    EXPECT_EQ(cfg.number("Mass"), 1e12);
}

TEST(ClassConfig, FilesThatCannotBeReadSayWhy)
{
    ScratchTree tree;
    // A folder named like a class file, so findClassConfig yields a path and only the read can
    // refuse it.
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
            // For the missing file, the problem ends in the system's own error text, here "No such
            // file or directory".
            EXPECT_EQ(e.problem(), c.problem);
        }
    }
}

TEST(ClassConfig, MissingFilesAndUnsafeNames)
{
    ScratchTree tree;
    // A missing file is an InputError, not an empty configuration.
    EXPECT_THROW(sim::readClassConfig(tree.path() / "none.cfg"), sim::InputError);
    // findClassConfig itself throws when no file exists for the class.
    EXPECT_THROW(sim::findClassConfig(tree.path(), "Nothing"), sim::InputError);
    tree.write("secret.cfg", "Mass = 1\n");
    tree.write("Config/Vessels/x", "");
    // A class name climbing out with ".." is refused even where the target file exists, as is the
    // absolute path below.
    EXPECT_THROW(sim::findClassConfig(tree.path() / "Config", "../../secret"), sim::InputError);
    EXPECT_THROW(sim::findClassConfig(tree.path(), "/etc/passwd"), sim::InputError);
}
