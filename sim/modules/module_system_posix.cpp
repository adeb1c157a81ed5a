// The module loader's system part on Linux: the dynamic loader.
#include "sim/modules/module_system.h"

#include <dlfcn.h>
#include <link.h>

namespace sim::module_system {

const char* suffix()
{
    return ".so";
}

bool loaded(const std::filesystem::path& file)
{
    void* handle = dlopen(file.c_str(), RTLD_NOLOAD | RTLD_LAZY);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

void* load(const std::filesystem::path& file, const std::filesystem::path& /*modulesDir*/, std::string& why)
{
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = dlerror();
        why = error ? error : "unknown error";
    }
    return handle;
}

void unload(void* handle)
{
    dlclose(handle);
}

void* symbol(void* handle, const char* name)
{
    return dlsym(handle, name);
}

HINSTANCE instance(void* handle)
{
    // The load address of the module's dynamic section's object.
    link_map* map = nullptr;
    Dl_info where{};
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map || !dladdr(map->l_ld, &where))
        return nullptr;
    return static_cast<HINSTANCE>(where.dli_fbase);
}

}  // namespace sim::module_system
