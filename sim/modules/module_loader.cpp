/*
 * Loads modules through module_system. load resolves a name to a file under dir_ and returns an
 * entry already asked by that name or one whose file identity matches. Otherwise it checks the
 * file's bytes and hands the file to the system loader. Each entry is owned in loaded_, with a
 * plain pointer to it under every name in byName_. unload and the destructor remove entries, and
 * destroying a LoadedModule releases its handle.
 */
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

void ModuleLoader::unload(const LoadedModule& module)
{
    // byName_ is cleared first; once the entry is erased, its pointers there would dangle.
    std::erase_if(byName_, [&](const auto& named) { return named.second == &module; });
    std::erase_if(loaded_, [&](const Entry& e) { return e.module.get() == &module; });
}

ModuleLoader::~ModuleLoader()
{
    // Popping from the back destroys the modules in reverse order of loading.
    while (!loaded_.empty())
        loaded_.pop_back();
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
    if (const auto it = byName_.find(name); it != byName_.end())
        return *it->second;

    const std::filesystem::path file = fileFor(name);
    if (file.empty())
        throw InputError(dir_, excerpt(name) + " is not a valid module name below " + dir_.filename().string() + "/");
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        throw InputError(file, "module " + excerpt(name) + " not found in " + dir_.filename().string() + "/");
    const auto identity = module_system::identity(file);
    for (const Entry& e : loaded_) {
        // A file without an identity never matches, so only a file known to be the same, e.g. one
        // reached by a link, shares a loaded module.
        if (identity && e.identity == identity)
            return *(byName_[name] = e.module.get());
    }
    // Before the system's loader maps it: a cut-short or foreign file is an error here,
    // where in the loader it could be a signal.
    checkModuleFile(file, module_system::kind());
    // Asked before loading, since afterwards the process always has the file.
    const bool loadedBefore = module_system::loaded(file);
    std::string why;
    void* handle = module_system::load(file, dir_, why);
    if (!handle)
        throw InputError(file, "cannot load module: " + why);
    loaded_.push_back({std::make_unique<LoadedModule>(file, handle, loadedBefore), identity});
    return *(byName_[name] = loaded_.back().module.get());
}

}  // namespace sim
