// Loading vessel modules through the host's real loader, by class name, and its errors.

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "host/oapi.h"
#include "sim/base/errors.h"
#include "sim/core/host.h"
#include "tests/support/elf_symbols.h"
#include "tests/support/test_tree.h"

using testing_support::ScratchTree;

namespace {

// Runs `create` and returns the InputError's message, or "" if none was thrown.
template <typename F>
std::string inputError(F create)
{
    // Only InputError is caught; any other exception passes on and fails the test.
    try {
        create();
    } catch (const sim::InputError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(ModuleLoading, VeskarLoadsByClassFromTheBuildTree)
{
    sim::Host host(testing_support::buildTree());
    sim::VesselRecord& v = host.createVessel("Tether", "Veskar");
    host.finishCreation();
    ASSERT_NE(v.module, nullptr);
    EXPECT_EQ(v.module->file(), testing_support::buildTree() / "Modules" / "Veskar.so");
    // The empty mass is the one Veskar's module sets as the vessel is created.
    EXPECT_NEAR(v.emptyMass(), 276446.47, 1e-6);
    EXPECT_EQ(v.docks.size(), 5u);
    EXPECT_EQ(v.beacons.size(), 22u);
    // The vessel's handle leads back to the same interface the record holds.
    EXPECT_EQ(oapiGetVesselInterface(v.handle()), v.iface);
    // A second vessel of the class shares the loaded module.
    sim::VesselRecord& w = host.createVessel("Tether2", "Veskar");
    EXPECT_EQ(w.module, v.module);
    // Destroying the first vessel leaves the second, and the module they share stays loaded for
    // it.
    host.destroyVessel(v);
    EXPECT_EQ(host.vesselCount(), 1u);
}

TEST(ModuleLoading, OnlyTheEntryPointsAndPayloadMembersAreExported)
{
    sim::Host host(testing_support::buildTree());
    // load() takes a module name and loads it without creating a vessel.
    sim::LoadedModule& m = host.modules().load("Veskar");
    EXPECT_NE(m.symbol("ovcInit"), nullptr);
    EXPECT_NE(m.symbol("ovcExit"), nullptr);
    // These are the mangled names of three Veskar members that must stay reachable. The two names
    // checked next are members kept hidden, for which symbol() returns null.
    EXPECT_NE(m.symbol("_ZN6Veskar10hasPayloadEv"), nullptr);
    EXPECT_NE(m.symbol("_ZN6Veskar14releasePayloadEv"), nullptr);
    EXPECT_NE(m.symbol("_ZN6Veskar17getPayloadVVAngleEv"), nullptr);
    EXPECT_EQ(m.symbol("_ZN14TetherAssembly5buildEv"), nullptr);
    EXPECT_EQ(m.symbol("_ZN6Veskar16clbkSetClassCapsEP8HostFile"), nullptr);
}

TEST(ModuleLoading, EachModuleExportsItsEntryPointsAndNothingElse)
{
    const struct {
        const char* file;
        std::set<std::string> exports;
    } cases[] = {
        {"Modules/Veskar.so",
         {"ovcInit", "ovcExit", "GetModuleVersion", "_ZN6Veskar10hasPayloadEv", "_ZN6Veskar14releasePayloadEv",
          "_ZN6Veskar17getPayloadVVAngleEv"}},
        {"Modules/QRM_Shade.so", {"ovcInit", "ovcExit", "GetModuleVersion"}},
        // Here the plug-in's compiled dialog travels as two symbols of its own.
        {"Modules/Plugin/VeskarPayloadRelease.so",
         {"InitModule", "ExitModule", "opcPreStep", "GetModuleVersion", "hostModuleResources",
          "hostModuleResourcesSize"}},
    };
    // exportedSymbols reads the names from the file itself. The sets are compared whole, so one
    // extra export fails the case.
    for (const auto& c : cases)
        EXPECT_EQ(testing_support::exportedSymbols(testing_support::buildTree() / c.file), c.exports) << c.file;
}

TEST(ModuleLoading, BadClassesAreReportedWithTheirFile)
{
    ScratchTree tree;
    tree.write("Config/Vessels/NoModule.cfg", "ClassName = NoModule\n");
    // Neither a module nor a mass, though it says other things of the vessel.
    tree.write("Config/Vessels/NoMass.cfg", "ClassName = NoMass\nSize = 2\nInertia = 1 1 1\n");
    tree.write("Config/Vessels/Missing.cfg", "Module = NotThere\n");
    tree.write("Config/Vessels/Empty.cfg", "Module =\n");
    tree.write("Config/Vessels/Broken.cfg", "Module = Veskar\nthis line is wrong\n");
    tree.write("Config/Vessels/NoEntry.cfg", "Module = NoEntry\n");
    std::filesystem::create_directories(tree.path() / "Modules");
    // The module copied here lacks ovcInit, which the NoEntry case below expects the loader to
    // report.
    std::filesystem::copy_file(NO_ENTRY_MODULE, tree.path() / "Modules" / "NoEntry.so");
    tree.write("Modules/Garbage.so", "not a shared library");
    tree.write("Config/Vessels/Garbage.cfg", "Module = Garbage\n");
    // Module names that point at the wrong thing: the error names the Module line.
    tree.write("Config/Vessels/Nothing.cfg", "ClassName = Nothing\nModule = Nothing\n");
    tree.write("Config/Vessels/So.cfg", "Module = Veskar.so\n");
    tree.write("Config/Vessels/Dll.cfg", "Module = Veskar.DLL\n");
    tree.write("Config/Vessels/Outside.cfg", "Module = ../x\n");
    tree.write("Config/Vessels/Plugin.cfg", "Module = Plugin/VeskarPayloadRelease\n");

    sim::Host host(tree.path());
    // Most expected places are "file:line", with the line of the Module key or of the malformed
    // line. Unknown and NoModule expect only the file. NoMass expects the whole leading text of
    // its message.
    const struct {
        const char* className;
        std::string file;
        std::string problem;
    } cases[] = {
        {"Unknown", "Config/Vessels/Unknown.cfg", "no configuration for vessel class 'Unknown'"},
        {"NoModule", "Config/Vessels/NoModule.cfg", "has no Module"},
        {"NoMass", "Config/Vessels/NoMass.cfg: the class has no Module and does not describe the vessel (no Mass)",
         "no Mass"},
        {"Missing", "Config/Vessels/Missing.cfg:1", "module 'NotThere' not found in Modules/"},
        {"Nothing", "Config/Vessels/Nothing.cfg:2", "module 'Nothing' not found in Modules/ (" + (tree.path() / "Modules/Nothing.so").string()},
        {"So", "Config/Vessels/So.cfg:1", "Module = 'Veskar.so': drop the suffix '.so'"},
        {"Dll", "Config/Vessels/Dll.cfg:1", "Module = 'Veskar.DLL': drop the suffix '.dll'"},
        {"Outside", "Config/Vessels/Outside.cfg:1", "Module = '../x' is not a module name below Modules/"},
        {"Plugin", "Config/Vessels/Plugin.cfg:1", "names a plug-in (Modules/Plugin/), not a vessel module: it has no ovcInit"},
        {"Empty", "Config/Vessels/Empty.cfg:1", "Module names no module"},
        {"Broken", "Config/Vessels/Broken.cfg:2", "expected 'Key = Value'"},
        {"NoEntry", "Config/Vessels/NoEntry.cfg:1", "no entry point 'ovcInit' (" + (tree.path() / "Modules/NoEntry.so").string()},
        {"Garbage", "Config/Vessels/Garbage.cfg:1", "cannot load module"},
    };
    for (const auto& c : cases) {
        const std::string message = inputError([&] { host.createVessel("v", c.className); });
        // The place is joined to the scratch root, so the message must carry the full path of the
        // class file.
        EXPECT_NE(message.find((tree.path() / c.file).string()), std::string::npos) << c.className << ": " << message;
        EXPECT_NE(message.find(c.problem), std::string::npos) << c.className << ": " << message;
    }
    // No failing class leaves a vessel behind.
    EXPECT_EQ(host.vesselCount(), 0u);
}

TEST(ModuleLoading, ClassWithoutModuleIsDescribedByItsKeys)
{
    ScratchTree tree;
    // With no Module key, Mass, Size and Inertia describe the vessel, and the dock list gives its
    // one dock.
    tree.write("Config/Vessels/Box.cfg",
               "Mass = 1500\nSize = 2\nInertia = 1 2 3\nBEGIN_DOCKLIST\n0 0 1  0 0 1  0 1 0\nEND_DOCKLIST\n");
    sim::Host host(tree.path());
    sim::VesselRecord& box = host.createVessel("Box1", "Box");
    EXPECT_EQ(box.module, nullptr);
    EXPECT_DOUBLE_EQ(box.emptyMass(), 1500.0);
    EXPECT_DOUBLE_EQ(box.size, 2.0);
    ASSERT_EQ(box.docks.size(), 1u);
    // The file has no ClassName key, so the class name "Box" comes from the file's name.
    EXPECT_STREQ(box.iface->GetClassNameA(), "Box");
    // A repeated vessel name fails with std::invalid_argument, not InputError.
    EXPECT_THROW(host.createVessel("Box1", "Box"), std::invalid_argument);  // names are unique
}
