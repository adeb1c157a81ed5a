#include "sim/modules/module_loader.h"

#include <dlfcn.h>
#include <link.h>

#include "sim/base/errors.h"
#include "sim/base/safe_name.h"
#include "sim/base/text_parse.h"

namespace sim {

namespace {

// Whether the process has `file` loaded already (through another loader: several hosts
// may share a process).
bool inProcess(const std::filesystem::path& file)
{
    void* handle = dlopen(file.c_str(), RTLD_NOLOAD | RTLD_LAZY);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

}  // namespace

LoadedModule::~LoadedModule()
{
    if (handle_)
        dlclose(handle_);
}

ModuleLoader::~ModuleLoader()
{
    for (auto it = loadOrder_.rbegin(); it != loadOrder_.rend(); ++it)
        modules_.erase(*it);
}

void* LoadedModule::symbol(const char* name) const
{
    return dlsym(handle_, name);
}

HINSTANCE LoadedModule::instance() const
{
    // The load address of the module's dynamic section's object.
    link_map* map = nullptr;
    Dl_info where{};
    if (!handle_ || dlinfo(handle_, RTLD_DI_LINKMAP, &map) != 0 || !map || !dladdr(map->l_ld, &where))
        return nullptr;
    return static_cast<HINSTANCE>(where.dli_fbase);
}


const char* ModuleLoader::suffix()
{
    return ".so";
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
    const bool loadedBefore = inProcess(file);
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        throw InputError(file, std::string("cannot load module: ") + (why ? why : "unknown error"));
    }
    auto& slot = modules_[name];
    slot = std::make_unique<LoadedModule>(file, handle, loadedBefore);
    loadOrder_.push_back(name);
    return *slot;
}

}  // namespace sim
