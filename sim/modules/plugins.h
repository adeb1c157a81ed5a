// Plug-in modules: loaded when the host starts, from Modules/Plugin/, as the host's
// plug-in list names them; opcPreStep at the start of every time step. As with every
// module, loading runs the plug-in's library entry point, which calls the host's InitLib
// and through it the plug-in's InitModule; unloading runs it again, and it calls the
// plug-in's ExitModule.
//
// The plug-in list is Config/Plugins.cfg: one plug-in a line, its module name without
// the suffix (a subfolder of Modules/Plugin/ may come first, "Sub/Name"); ';' starts a
// comment; blank lines are skipped. Without the file no plug-in is loaded.
#pragma once

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "host/module.h"
#include "sim/modules/module_loader.h"
#include "sim/modules/module_resources.h"

// What a plug-in's module instance handle (HINSTANCE) stands for.
struct HostModule {
    std::string name;                     // as the plug-in list gives it
    sim::LoadedModule* library = nullptr;
    sim::ModuleResources resources;       // its own dialog templates
    OpcPreStepFunc preStep = nullptr;
};

namespace sim {

// The module instance handle the plug-in is given and opens its dialogs with: the
// module's load address (its HMODULE on Windows).
HINSTANCE instanceHandle(const HostModule& plugin);

// Plug-ins a list may name at most (each is a library loaded into the program), so that
// reading a list takes memory in proportion to this, whatever the file's length.
inline constexpr std::size_t kMaxPlugins = 1000;

struct PluginListEntry {
    std::string name;
    int line = 0;
};

// The plug-ins a list file names, in order. Throws InputError naming the file and the
// line for an unreadable file, a name that leaves Modules/Plugin/, more than kMaxPlugins
// names, or a name given twice in any spelling of the same path ("X", "./X", "Sub//X",
// "Sub\\X"; both lines named).
std::vector<PluginListEntry> readPluginList(const std::filesystem::path& file);
// The same from a stream; `file` names it in errors.
std::vector<PluginListEntry> readPluginList(std::istream& in, const std::filesystem::path& file);

class Plugins {
public:
    // `root` is the host's installation folder.
    explicit Plugins(const std::filesystem::path& root);

    // Loads the listed plug-ins in the list's order (each InitModule runs as its plug-in
    // loads). On an error, which names the list file, the line and the problem, the ones
    // loaded before are unloaded again (their ExitModule runs), so that none stays
    // started. A second call does nothing.
    void start();
    // opcPreStep of every plug-in that has one, in load order.
    void preStep(double simt, double simdt, double mjd);
    // Unloads every plug-in, in reverse order (each ExitModule runs as its plug-in unloads).
    void stop();

    const std::vector<std::unique_ptr<HostModule>>& loaded() const { return modules_; }
    // The plug-in behind a module instance handle; null for any other handle.
    HostModule* module(HINSTANCE instance) const;
    const std::filesystem::path& listFile() const { return listFile_; }

private:
    std::unique_ptr<HostModule> load(const PluginListEntry& entry);
    // Refuses two entries that reach the same file by different names (a symbolic link,
    // letter case on a file system that ignores it), naming both lines.
    void refuseSameFiles(const std::vector<PluginListEntry>& entries) const;

    std::filesystem::path listFile_;
    std::filesystem::path dir_;
    std::unique_ptr<ModuleLoader> loader_;
    std::vector<std::unique_ptr<HostModule>> modules_;
    bool started_ = false;
};

}  // namespace sim
