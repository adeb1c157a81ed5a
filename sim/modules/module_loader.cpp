#include "sim/modules/module_loader.h"

#include "sim/base/errors.h"
#include "sim/base/safe_name.h"
#include "sim/base/text_parse.h"
#include "sim/modules/module_system.h"

namespace sim {

LoadedModule::~LoadedModule()
{
    if (handle_)
        module_system::unload(handle_);
}

HINSTANCE LoadedModule::instance() const
{
    return handle_ ? module_system::instance(handle_) : nullptr;
}

void* LoadedModule::symbol(const char* name) const
{
    return module_system::symbol(handle_, name);
}

ModuleLoader::~ModuleLoader()
{
    for (auto it = loadOrder_.rbegin(); it != loadOrder_.rend(); ++it)
        modules_.erase(*it);
}

const char* ModuleLoader::suffix()
{
    return module_system::suffix();
}

std::filesystem::path ModuleLoader::fileFor(const std::string& name) const
{
    const auto relative = relativeName(name);
    if (!relative)
        return {};
    return dir_ / (relative->string() + suffix());
}

LoadedModule& ModuleLoader::load(const std::string& name)
{
    if (const auto it = modules_.find(name); it != modules_.end())
        return *it->second;

    const std::filesystem::path file = fileFor(name);
    if (file.empty())
        throw InputError(dir_, excerpt(name) + " is not a valid module name below " + dir_.filename().string() + "/");
    if (!std::filesystem::is_regular_file(file))
        throw InputError(file, "module " + excerpt(name) + " not found in " + dir_.filename().string() + "/");
    const bool loadedBefore = module_system::loaded(file);
    std::string why;
    void* handle = module_system::load(file, dir_, why);
    if (!handle)
        throw InputError(file, "cannot load module: " + why);
    auto& slot = modules_[name];
    slot = std::make_unique<LoadedModule>(file, handle, loadedBefore);
    loadOrder_.push_back(name);
    return *slot;
}

}  // namespace sim
