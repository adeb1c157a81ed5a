// Module files the host refuses, each with an error at the class configuration's Module
// line and never a signal: cut short at any point, foreign or not a file at all; and a
// plug-in named as a vessel class, however its name is spelled or linked.

#include <dlfcn.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "sim/base/errors.h"
#include "sim/core/host.h"
#include "sim/modules/module_file_bytes.h"
#include "sim/modules/module_system.h"
#include "tests/sim/modules/module_bytes.h"
#include "tests/support/test_tree.h"

namespace fs = std::filesystem;
using testing_support::ScratchTree;

namespace {

// The InputError's message of `create`, or "" if it threw none.
std::string inputError(const std::function<void()>& create)
{
    try {
        create();
    } catch (const sim::InputError& e) {
        return e.what();
    }
    return "";
}

// A class `name` whose configuration names `module` on its second line.
void writeClass(const ScratchTree& tree, const std::string& name, const std::string& module)
{
    tree.write("Config/Vessels/" + name + ".cfg", "ClassName = " + name + "\nModule = " + module + "\n");
}

std::string moduleLine(const ScratchTree& tree, const std::string& name)
{
    return (tree.path() / "Config/Vessels" / (name + ".cfg")).string() + ":2: ";
}

}  // namespace

TEST(ModuleRefusal, ACutShortModuleIsAnErrorAtTheModuleLine)
{
    // The tether module cut at the edges of its headers and at points between: the first
    // 3,000 bytes are an interrupted download.
    const std::string whole = module_bytes::read(testing_support::buildTree() / "Modules/Veskar.so");
    const sim::module_file::FileBytes f(whole, true);
    const std::uint64_t phoff = f.field(32, 8), phEnd = phoff + 56ull * f.u16(56), shoff = f.field(40, 8);
    const std::uint64_t cuts[] = {0, 1, 16, 63, 64, phoff + 1, phEnd - 1, phEnd, 3000, 0x1000, whole.size() / 2,
                                  shoff, shoff + 64, whole.size() - 1};
    ScratchTree tree;
    sim::Host host(tree.path());
    for (const std::uint64_t n : cuts) {
        const std::string name = "Cut" + std::to_string(n);
        module_bytes::write(tree.path() / "Modules" / (name + ".so"), whole.substr(0, n));
        writeClass(tree, name, name);
        const std::string message = inputError([&] { host.createVessel("v", name); });
        EXPECT_EQ(message.rfind(moduleLine(tree, name) + "cannot load module: not a ", 0), 0u) << message;
        EXPECT_NE(message.find(n == 0 ? "the file is empty" : "the file is cut short"), std::string::npos) << message;
        EXPECT_NE(message.find((tree.path() / "Modules" / (name + ".so")).string()), std::string::npos) << message;
    }
    EXPECT_EQ(host.vesselCount(), 0u);
}

TEST(ModuleRefusal, ForeignFilesAndNonFilesAreErrorsAtTheModuleLine)
{
    ScratchTree tree;
    const fs::path modules = tree.path() / "Modules";
    std::string otherMachine = module_bytes::read(testing_support::buildTree() / "Modules/QRM_Shade.so");
    const std::uint16_t machine = sim::module_system::kind().machine == 40 ? 62 : 40;
    module_bytes::put(otherMachine, 18, 2, machine, sim::module_system::kind().littleEndian);
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;  // the module file
        std::string problem;
    } cases[] = {
        {"Text", [](const fs::path& f) { module_bytes::write(f, "not a shared library\n"); }, "it is not an ELF file"},
        {"Dll", [](const fs::path& f) { module_bytes::write(f, module_bytes::craftedDll(true, 0x8664)); },
         "it is a Windows (PE) library"},
        {"Other", [&](const fs::path& f) { module_bytes::write(f, otherMachine); },
         "it is for " + sim::describeMachine(sim::ModuleFormat::Elf, machine)},
        {"Empty", [](const fs::path& f) { module_bytes::write(f, ""); }, "the file is empty"},
        {"Program", [](const fs::path& f) { fs::copy_file("/bin/true", f); }, "it is a program"},
        {"Folder", [](const fs::path& f) { fs::create_directories(f); }, "it is a folder, not a file"},
        {"Fifo", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "it is a named pipe (FIFO)"},
        {"Device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, "it is a character device"},
    };
    fs::create_directories(modules);
    sim::Host host(tree.path());
    for (const auto& c : cases) {
        c.make(modules / (std::string(c.name) + ".so"));
        writeClass(tree, c.name, c.name);
        const std::string message = inputError([&] { host.createVessel("v", c.name); });
        EXPECT_EQ(message.rfind(moduleLine(tree, c.name), 0), 0u) << c.name << ": " << message;
        EXPECT_NE(message.find(c.problem), std::string::npos) << c.name << ": " << message;
    }
    EXPECT_EQ(host.vesselCount(), 0u);
}

TEST(ModuleRefusal, APluginIsNeverAVesselClassHoweverItIsNamed)
{
    ScratchTree tree;
    tree.copyFromBuild("Modules/Veskar.so");
    tree.copyFromBuild("Modules/Plugin/VeskarPayloadRelease.so");
    const fs::path modules = tree.path() / "Modules";
    // Copied or linked into Modules/, or reached through a linked folder.
    fs::copy_file(modules / "Plugin/VeskarPayloadRelease.so", modules / "Copied.so");
    fs::create_symlink("Plugin/VeskarPayloadRelease.so", modules / "Linked.so");
    fs::create_directory_symlink("Plugin", modules / "Tools");
    const struct {
        const char* module;
        const char* problem;
    } cases[] = {
        {"Plugin/VeskarPayloadRelease", "names a plug-in (Modules/Plugin/)"},
        {"./Plugin/VeskarPayloadRelease", "names a plug-in (Modules/Plugin/)"},
        {"Plugin//VeskarPayloadRelease", "names a plug-in (Modules/Plugin/)"},
        {"Plugin\\VeskarPayloadRelease", "names a plug-in (Modules/Plugin/)"},
        {"PLUGIN/./VeskarPayloadRelease", "names a plug-in (Modules/Plugin/)"},
        {"Linked", "names a plug-in (Modules/Plugin/)"},
        {"Tools/VeskarPayloadRelease", "names a plug-in (Modules/Plugin/)"},
        // A copy links the tether module, which has an ovcInit: only its own counts.
        {"Copied", "has no entry point 'ovcInit'"},
    };
    sim::Host host(tree.path());
    host.modules().load("Veskar");  // as when a tether was made before: the copy's link resolves to it
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = "Class" + std::to_string(n++);
        writeClass(tree, name, c.module);
        const std::string message = inputError([&] { host.createVessel("v", name); });
        EXPECT_EQ(message.rfind(moduleLine(tree, name), 0), 0u) << c.module << ": " << message;
        EXPECT_NE(message.find(c.problem), std::string::npos) << c.module << ": " << message;
    }
    EXPECT_EQ(host.vesselCount(), 0u);
    // The copy's start-up code ran as it loaded; it was unloaded again, and its exit code
    // withdrew its custom command.
    EXPECT_TRUE(host.customCommands().list().empty());
    // A vessel module that is merely called so, beside the folder, is no plug-in.
    fs::copy_file(testing_support::buildTree() / "Modules/QRM_Shade.so", modules / "Plugin.so");
    writeClass(tree, "Shade", "Plugin");
    EXPECT_NO_THROW(host.createVessel("v", "Shade"));
}

TEST(ModuleRefusal, EntryPointsAreTheModulesOwn)
{
    ScratchTree tree;
    tree.copyFromBuild("Modules/Veskar.so");
    tree.copyFromBuild("Modules/Plugin/VeskarPayloadRelease.so");
    fs::copy_file(tree.path() / "Modules/Plugin/VeskarPayloadRelease.so", tree.path() / "Modules/Copied.so");
    sim::Host host(tree.path());
    host.modules().load("Veskar");
    const sim::LoadedModule& copy = host.modules().load("Copied");
    // The system's look-up finds the tether module's ovcInit through the copy's link to
    // it; the loader's does not.
    ASSERT_NE(dlsym(copy.nativeHandle(), "ovcInit"), nullptr);
    EXPECT_EQ(copy.symbol("ovcInit"), nullptr);
    EXPECT_NE(copy.symbol("InitModule"), nullptr);
}

TEST(ModuleRefusal, OneFileUnderSeveralNamesIsLoadedOnce)
{
    ScratchTree tree;
    tree.copyFromBuild("Modules/QRM_Shade.so");
    fs::create_symlink("QRM_Shade.so", tree.path() / "Modules/Shade.so");
    sim::Host host(tree.path());
    sim::LoadedModule& m = host.modules().load("QRM_Shade");
    EXPECT_EQ(&host.modules().load("./QRM_Shade"), &m);
    EXPECT_EQ(&host.modules().load("Shade"), &m);
    EXPECT_EQ(&host.modules().load(".//QRM_Shade"), &m);
}
