// What the module loader needs from the system's dynamic loader, one definition per
// platform: module_system_posix.cpp (dlopen), module_system_win.cpp (LoadLibraryExW).
#pragma once

#include <compare>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "host/platform.h"
#include "sim/modules/module_file_check.h"

namespace sim::module_system {

// The suffix of module files: ".so" or ".dll".
const char* suffix();
// The kind of shared library the system's loader takes: that of the host itself.
ModuleKind kind();

// What tells one file from another whatever path reaches it (links, "./", letter case on
// a file system that ignores it): the device and the file's number on it.
struct FileIdentity {
    std::uint64_t device = 0, file = 0;
    auto operator<=>(const FileIdentity&) const = default;
};
// The identity of the file `path` reaches (symbolic links followed); nothing when it
// cannot be told (a missing file).
std::optional<FileIdentity> identity(const std::filesystem::path& path);
// Whether the process has `file` loaded already (through another loader: several hosts
// may share a process).
bool loaded(const std::filesystem::path& file);
// Loads `file`; `modulesDir` is the folder the host loads modules from. Null on failure,
// with the system's reason in `why`.
void* load(const std::filesystem::path& file, const std::filesystem::path& modulesDir, std::string& why);
void unload(void* handle);
// The module's own export `name`, or null: never one of a library it depends on.
void* symbol(void* handle, const char* name);
// The module's instance handle: its load address, as it hands it to InitLib.
HINSTANCE instance(void* handle);

}  // namespace sim::module_system
