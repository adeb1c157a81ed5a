// The module's library entry point on Linux, standing in for DllMain: the shared
// library's constructor and destructor. On load the module hands its instance handle (its
// load address, as on Windows) to the host's InitLib, which reads its version and calls
// its InitModule; it also looks up its own ExitModule, which its destructor calls as the
// library is unloaded.

#include <dlfcn.h>

#include "host/module.h"

namespace {

const char anchor = 0;  // an address inside this module
HINSTANCE ownInstance = nullptr;
ExitModuleFunc exitFunction = nullptr;

// The module's own export `name`, or null: found by the module's file, and taken only if
// it lies in this module (a lookup by handle also searches the libraries it depends on).
void* ownExport(const char* fileName, const char* name)
{
    void* self = dlopen(fileName, RTLD_NOLOAD | RTLD_LAZY);
    if (!self)
        return nullptr;
    void* symbol = dlsym(self, name);
    Dl_info where{};
    if (symbol && (!dladdr(symbol, &where) || where.dli_fbase != static_cast<void*>(ownInstance)))
        symbol = nullptr;
    dlclose(self);
    return symbol;
}

__attribute__((constructor)) void attach()
{
    Dl_info self{};
    if (!dladdr(&anchor, &self))
        return;
    ownInstance = static_cast<HINSTANCE>(self.dli_fbase);
    InitLib(ownInstance);
    void* exit = ownExport(self.dli_fname, "ExitModule");
    if (!exit)
        exit = ownExport(self.dli_fname, "opcDLLExit");
    exitFunction = reinterpret_cast<ExitModuleFunc>(exit);
}

__attribute__((destructor)) void detach()
{
    if (exitFunction)
        exitFunction(ownInstance);
}

}  // namespace
