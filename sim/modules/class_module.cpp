#include "sim/modules/class_module.h"

#include <string>

#include "sim/base/errors.h"
#include "sim/base/safe_name.h"
#include "sim/base/text_parse.h"

namespace sim {

namespace {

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
    if (equalsIgnoreCase(relative->begin()->string(), "Plugin"))
        return "Module = " + excerpt(name) +
               " names a plug-in (Modules/Plugin/), not a vessel module: it has no ovcInit; plug-ins are listed in "
               "Config/Plugins.cfg";
    return "";
}

}  // namespace

ClassModule loadClassModule(ModuleLoader& loader, const ClassConfig& cfg)
{
    const std::string name = cfg.module().value_or("");
    const int line = cfg.line("Module");
    if (const std::string problem = nameProblem(name); !problem.empty())
        throw InputError(cfg.file, line, problem);
    ClassModule m;
    try {
        m.module = &loader.load(name);
    } catch (const InputError& e) {
        throw InputError(cfg.file, line, e.problem() + " (" + e.file().string() + ")");
    }
    m.init = m.module->function<OvcInitFunc>("ovcInit");
    m.exit = m.module->function<OvcExitFunc>("ovcExit");
    for (const auto& [entry, found] : {std::pair{"ovcInit", m.init != nullptr}, std::pair{"ovcExit", m.exit != nullptr}}) {
        if (!found)
            throw InputError(cfg.file, line, "vessel module " + excerpt(name) + " has no entry point '" + entry +
                                                 "' (" + m.module->file().string() + ")");
    }
    return m;
}

}  // namespace sim
