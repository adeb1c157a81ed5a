/*
 * Looks up a module's exports and file path; a null handle gives null or an empty string, as does
 * a path that fills MAX_PATH.
 */
#include "sim/modules/module_exports.h"

namespace sim {

void* moduleExport(HINSTANCE instance, const char* name)
{
    return instance ? reinterpret_cast<void*>(GetProcAddress(instance, name)) : nullptr;
}

std::string moduleFile(HINSTANCE instance)
{
    char path[MAX_PATH] = {};
    const DWORD n = instance ? GetModuleFileNameA(instance, path, sizeof path) : 0;
    return std::string(path, n < sizeof path ? n : 0);
}

}  // namespace sim
