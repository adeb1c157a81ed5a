#include "sim/modules/plugins.h"

#include <algorithm>
#include <fstream>

#include "sim/base/errors.h"
#include "sim/base/input_file.h"
#include "sim/base/safe_name.h"
#include "sim/base/text_parse.h"

namespace sim {

namespace {

constexpr const char* kListFile = "Config/Plugins.cfg";
constexpr const char* kPluginFolder = "Modules/Plugin";

// The entries of a list read from `in`, one name a line.
std::vector<PluginListEntry> readListLines(std::istream& in, const std::filesystem::path& file)
{
    InputLines lines(in, file);
    std::vector<PluginListEntry> entries;
    std::string raw;
    while (lines.next(raw)) {
        const int line = lines.lineNumber();
        const std::string name = singleSpaced(std::string_view(raw).substr(0, raw.find(';')));
        if (name.empty())
            continue;
        if (!relativeName(name))
            throw InputError(file, line, excerpt(name) + " is not a plug-in name below Modules/Plugin/");
        const auto same = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.name == name; });
        if (same != entries.end())
            throw InputError(file, line, "plug-in " + excerpt(name) + " is listed twice (first on line " +
                                             std::to_string(same->line) + ")");
        entries.push_back({name, line});
    }
    return entries;
}

}  // namespace

std::vector<PluginListEntry> readPluginList(const std::filesystem::path& file)
{
    return guardedRead(file, "plug-in list", [&] {
        std::ifstream in = openInputFile(file, "plug-in list");
        return readListLines(in, file);
    });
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
        m->resources = loadModuleResources(*m->library);
    } catch (const InputError& e) {
        throw InputError(listFile_, entry.line, "plug-in " + excerpt(entry.name) + ": " + e.what());
    }
    m->preStep = m->library->function<OpcPreStepFunc>("opcPreStep");
    if (!m->library->symbol("InitModule") && !m->library->symbol("ExitModule") && !m->preStep)
        throw InputError(listFile_, entry.line,
                         "plug-in " + excerpt(entry.name) + ": " + m->library->file().string() +
                             " has none of the entry points InitModule, ExitModule, opcPreStep");
    return m;
}

void Plugins::start()
{
    if (started_)
        return;
    started_ = true;
    if (!std::filesystem::exists(listFile_))
        return;
    const std::vector<PluginListEntry> entries = readPluginList(listFile_);
    loader_ = std::make_unique<ModuleLoader>(dir_);
    std::vector<std::unique_ptr<HostModule>> loaded;
    try {
        for (const PluginListEntry& e : entries)
            loaded.push_back(load(e));
    } catch (...) {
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
        if (instance && instanceHandle(*m) == instance)
            return m.get();
    }
    return nullptr;
}

}  // namespace sim
