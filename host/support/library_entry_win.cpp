// The module's library entry point on Windows: on process attach it hands its own module
// handle to the host's InitLib, which reads the module's version and calls its InitModule,
// and looks up its own ExitModule (or opcDLLExit), which it calls on process detach.
// Both run under the system's loader lock, as they do for every module of the host.

#include <initializer_list>

#include "host/module.h"

namespace {

ExitModuleFunc exitFunction = nullptr;

ExitModuleFunc ownExit(HINSTANCE instance)
{
    for (const char* name : {"ExitModule", "opcDLLExit"}) {
        if (const FARPROC f = GetProcAddress(instance, name))
            return reinterpret_cast<ExitModuleFunc>(reinterpret_cast<void (*)()>(f));
    }
    return nullptr;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/)
{
    if (reason == DLL_PROCESS_ATTACH) {
        InitLib(instance);
        exitFunction = ownExit(instance);
    } else if (reason == DLL_PROCESS_DETACH && exitFunction) {
        exitFunction(instance);
    }
    return TRUE;
}
