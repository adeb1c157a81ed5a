/*
 * Reads the plug-in list and loads, steps and unloads the plug-ins it names. start parses
 * Config/Plugins.cfg with readPluginList, which rejects names outside the plug-in folder, repeated
 * paths and overlong lists. refuseSameFiles then rejects distinct names that reach one file, and
 * load brings each entry in through a ModuleLoader made for the plug-in folder. The HostModules in
 * modules_ point at LoadedModules owned by loader_, so stop clears them before resetting the
 * loader.
 */
#include "sim/modules/plugins.h"

#include <fstream>
#include <map>

#include "sim/base/errors.h"
#include "sim/base/input_file.h"
#include "sim/base/safe_name.h"
#include "sim/base/text_parse.h"
#include "sim/modules/module_system.h"

namespace sim {

namespace {

constexpr const char* kListFile = "Config/Plugins.cfg";
constexpr const char* kPluginFolder = "Modules/Plugin";

// For the error at the second entry's line: "plug-in './X' is listed twice (first on
// line 1, as 'X')".
std::string listedTwice(const PluginListEntry& first, const PluginListEntry& again)
{
    return "plug-in " + excerpt(again.name) + " is listed twice (first on line " + std::to_string(first.line) +
           (first.name == again.name ? "" : ", as " + excerpt(first.name)) + ")";
}

}  // namespace

std::vector<PluginListEntry> readPluginList(std::istream& in, const std::filesystem::path& file)
{
    InputLines lines(in, file);
    std::vector<PluginListEntry> entries;
    std::map<std::string, std::size_t> byPath;  // the name as a plain relative path -> entry
    std::string raw;
    while (lines.next(raw)) {
        const int line = lines.lineNumber();
        // Everything from the first ';' on is dropped before the name is taken, and an empty
        // result is skipped.
        const std::string name = singleSpaced(std::string_view(raw).substr(0, raw.find(';')));
        if (name.empty())
            continue;
        const auto relative = relativeName(name);
        if (!relative)
            throw InputError(file, line, excerpt(name) + " is not a plug-in name below Modules/Plugin/");
        // The key is the lexically normal generic form, so "X", "./X" and "Sub//X" collide; the
        // value is the index the entry will get, used to name its line.
        const auto [same, added] = byPath.emplace(relative->lexically_normal().generic_string(), entries.size());
        if (!added)
            throw InputError(file, line, listedTwice(entries[same->second], {name, line}));
        // Tested after the duplicate check, so exactly kMaxPlugins entries pass and the error
        // falls on the next one.
        if (entries.size() == kMaxPlugins)
            throw InputError(file, line, "more than " + std::to_string(kMaxPlugins) + " plug-ins are listed");
        entries.push_back({name, line});
    }
    // bad() separates a failed read from the ordinary end of input, which also ends the loop.
    if (in.bad())
        throw InputError(file, "read error");
    return entries;
}

std::vector<PluginListEntry> readPluginList(const std::filesystem::path& file)
{
    return guardedRead(file, "plug-in list", [&] {
        std::ifstream in = openInputFile(file, "plug-in list");
        return readPluginList(in, file);
    });
}

void Plugins::refuseSameFiles(const std::vector<PluginListEntry>& entries) const
{
    // Identity by device and file number catches names the path check lets through, such as a
    // symbolic link.
    std::map<module_system::FileIdentity, const PluginListEntry*> byFile;
    for (const PluginListEntry& e : entries) {
        const auto identity = module_system::identity(loader_->fileFor(e.name));
        if (!identity)
            continue;  // missing: loading it says so
        if (const auto [same, added] = byFile.emplace(*identity, &e); !added)
            throw InputError(listFile_, e.line,
                             listedTwice(*same->second, e) + ": both reach the file " +
                                 loader_->fileFor(same->second->name).string());
    }
}

Plugins::Plugins(const std::filesystem::path& root) : listFile_(root / kListFile), dir_(root / kPluginFolder) {}

std::unique_ptr<HostModule> Plugins::load(const PluginListEntry& entry)
{
    auto m = std::make_unique<HostModule>();
    m->name = entry.name;
    try {
        // Loading runs the plug-in's entry point, and through InitLib its InitModule. A
        // plug-in that another host of this process loaded already does not run it again:
        // this host hands it to InitLib itself, so that it starts here too.
        m->library = &loader_->load(entry.name);
        if (m->library->loadedBefore())
            InitLib(m->library->instance());
        // Inside the try, so a malformed dialog template is reported against this list line.
        m->resources = loadModuleResources(*m->library);
    } catch (const InputError& e) {
        // The library stays with the loader here; start's cleanup resets the whole loader.
        throw InputError(listFile_, entry.line, "plug-in " + excerpt(entry.name) + ": " + e.what());
    }
    m->preStep = m->library->function<OpcPreStepFunc>("opcPreStep");
    // A library that exports none of the three is refused.
    if (!m->library->symbol("InitModule") && !m->library->symbol("ExitModule") && !m->preStep)
        throw InputError(listFile_, entry.line,
                         "plug-in " + excerpt(entry.name) + ": " + m->library->file().string() +
                             " has none of the entry points InitModule, ExitModule, opcPreStep");
    return m;
}

void Plugins::start()
{
    // started_ is set before any work, so a start that threw is not retried by a second call.
    if (started_)
        return;
    started_ = true;
    // Without a list no plug-in loads and loader_ stays null.
    if (!std::filesystem::exists(listFile_))
        return;
    const std::vector<PluginListEntry> entries = readPluginList(listFile_);
    // Made only once the list has parsed, so a bad list leaves no loader behind.
    loader_ = std::make_unique<ModuleLoader>(dir_);
    // Plug-ins reach modules_ only when every one has loaded, so preStep never sees a partial set.
    std::vector<std::unique_ptr<HostModule>> loaded;
    try {
        refuseSameFiles(entries);
        for (const PluginListEntry& e : entries)
            loaded.push_back(load(e));
    } catch (...) {
        // Cleared first, then resetting the loader unloads each library, running its ExitModule.
        loaded.clear();
        loader_.reset();
        throw;
    }
    modules_ = std::move(loaded);
}

void Plugins::preStep(double simt, double simdt, double mjd)
{
    for (const auto& m : modules_) {
        if (m->preStep)
            m->preStep(simt, simdt, mjd);
    }
}

void Plugins::stop()
{
    modules_.clear();
    loader_.reset();  // unloads, in reverse order
}

HostModule* Plugins::module(HINSTANCE instance) const
{
    for (const auto& m : modules_) {
        // A null instance matches nothing, even a plug-in whose handle is null.
        if (instance && instanceHandle(*m) == instance)
            return m.get();
    }
    return nullptr;
}

}  // namespace sim
