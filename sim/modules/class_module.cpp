#include "sim/modules/class_module.h"

#include <filesystem>
#include <iterator>
#include <string>

#include "sim/base/errors.h"
#include "sim/base/safe_name.h"
#include "sim/base/text_parse.h"

namespace sim {

namespace {

std::string pluginProblem(const std::string& name)
{
    return "Module = " + excerpt(name) +
           " names a plug-in (Modules/Plugin/), not a vessel module: it has no ovcInit; plug-ins are listed in "
           "Config/Plugins.cfg";
}

// A problem with the name itself, or "" when it can be looked up in the modules folder.
std::string nameProblem(const std::string& name)
{
    if (name.empty())
        return "Module names no module";
    for (const char* suffix : {".so", ".dll"}) {
        const std::string_view s(suffix);
        if (name.size() > s.size() && equalsIgnoreCase(std::string_view(name).substr(name.size() - s.size()), s))
            return "Module = " + excerpt(name) + ": drop the suffix '" + std::string(s) +
                   "' (the host adds its own module suffix)";
    }
    const auto relative = relativeName(name);
    if (!relative)
        return "Module = " + excerpt(name) + " is not a module name below Modules/";
    // "./Plugin/X", "Plugin//X" and "plugin\\X" all name a file in the plug-in folder
    // ("Plugin" alone is Modules/Plugin.so).
    const std::filesystem::path normal = relative->lexically_normal();
    if (std::distance(normal.begin(), normal.end()) > 1 && equalsIgnoreCase(normal.begin()->string(), "Plugin"))
        return pluginProblem(name);
    return "";
}

// Whether `file` lies in the plug-in folder `plugins` by what it resolves to: through a
// symbolic link to a plug-in, a linked folder, or letter case on a file system that
// ignores it. Compared by file identity, folder by folder up from the file.
bool inPluginFolder(const std::filesystem::path& file, const std::filesystem::path& plugins)
{
    std::error_code ec;
    const std::filesystem::path resolved = std::filesystem::canonical(file, ec);
    if (ec)
        return false;  // missing: the loader says so
    for (std::filesystem::path p = resolved.parent_path(); p.has_relative_path(); p = p.parent_path()) {
        if (std::filesystem::equivalent(p, plugins, ec))
            return true;
    }
    return false;
}

// For a module without a vessel's entry points that has a plug-in's: what it is.
std::string pluginHint(const LoadedModule& module)
{
    if (!module.symbol("InitModule") && !module.symbol("opcPreStep"))
        return "";
    return ": it is a plug-in, not a vessel module (plug-ins are listed in Config/Plugins.cfg)";
}

}  // namespace

ClassModule loadClassModule(ModuleLoader& loader, const ClassConfig& cfg)
{
    const std::string name = cfg.module().value_or("");
    const int line = cfg.line("Module");
    if (const std::string problem = nameProblem(name); !problem.empty())
        throw InputError(cfg.file, line, problem);
    if (inPluginFolder(loader.fileFor(name), loader.directory() / "Plugin"))
        throw InputError(cfg.file, line, pluginProblem(name) + " (" + loader.fileFor(name).string() + " resolves into it)");
    ClassModule m;
    try {
        m.module = &loader.load(name);
    } catch (const InputError& e) {
        throw InputError(cfg.file, line, e.problem() + " (" + e.file().string() + ")");
    }
    m.init = m.module->function<OvcInitFunc>("ovcInit");
    m.exit = m.module->function<OvcExitFunc>("ovcExit");
    for (const auto& [entry, found] : {std::pair{"ovcInit", m.init != nullptr}, std::pair{"ovcExit", m.exit != nullptr}}) {
        if (!found) {
            const std::string problem = "vessel module " + excerpt(name) + " has no entry point '" + entry + "' (" +
                                        m.module->file().string() + ")" + pluginHint(*m.module);
            loader.unload(*m.module);  // its start-up code ran: its exit code withdraws it
            throw InputError(cfg.file, line, problem);
        }
    }
    return m;
}

}  // namespace sim
