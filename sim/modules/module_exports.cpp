#include "sim/modules/module_exports.h"

#include <dlfcn.h>

namespace sim {

void* moduleExport(HINSTANCE instance, const char* name)
{
    Dl_info module{};
    if (!instance || !dladdr(instance, &module) || module.dli_fbase != static_cast<void*>(instance))
        return nullptr;
    // A new reference to the loaded module, to look into it; it is never loaded here.
    void* self = dlopen(module.dli_fname, RTLD_NOLOAD | RTLD_LAZY);
    if (!self)
        return nullptr;
    void* symbol = dlsym(self, name);
    Dl_info where{};
    if (symbol && (!dladdr(symbol, &where) || where.dli_fbase != static_cast<void*>(instance)))
        symbol = nullptr;
    dlclose(self);
    return symbol;
}

std::string moduleFile(HINSTANCE instance)
{
    Dl_info module{};
    if (!instance || !dladdr(instance, &module) || module.dli_fbase != static_cast<void*>(instance))
        return {};
    return module.dli_fname ? module.dli_fname : "";
}

}  // namespace sim
