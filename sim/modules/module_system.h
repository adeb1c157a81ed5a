// What the module loader needs from the system's dynamic loader, one definition per
// platform: module_system_posix.cpp (dlopen), module_system_win.cpp (LoadLibraryExW).
#pragma once

#include <filesystem>
#include <string>

#include "host/platform.h"

namespace sim::module_system {

// The suffix of module files: ".so" or ".dll".
const char* suffix();
// Whether the process has `file` loaded already (through another loader: several hosts
// may share a process).
bool loaded(const std::filesystem::path& file);
// Loads `file`; `modulesDir` is the folder the host loads modules from. Null on failure,
// with the system's reason in `why`.
void* load(const std::filesystem::path& file, const std::filesystem::path& modulesDir, std::string& why);
void unload(void* handle);
// The exported `name`, or null.
void* symbol(void* handle, const char* name);
// The module's instance handle: its load address, as it hands it to InitLib.
HINSTANCE instance(void* handle);

}  // namespace sim::module_system
