// The module loader's system part on Windows: LoadLibraryExW and GetProcAddress. A
// module's own dependencies are searched in its folder, the program's folder (the host
// library), the installation's Modules folder (so a plug-in in Modules/Plugin/ finds the
// vessel module it links against) and the system folders.
#include "sim/modules/module_system.h"

#include <windows.h>

namespace sim::module_system {

namespace {

// The installation's Modules folder: `dir` itself or the nearest folder above it of
// that name; `dir` when there is none.
std::filesystem::path modulesFolder(const std::filesystem::path& dir)
{
    for (std::filesystem::path p = dir; p.has_relative_path(); p = p.parent_path()) {
        if (p.filename() == "Modules")
            return p;
    }
    return dir;
}

std::string systemMessage(DWORD code)
{
    char* text = nullptr;
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string out = n && text ? std::string(text, n) : "error " + std::to_string(code);
    LocalFree(text);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' '))
        out.pop_back();
    return out;
}

}  // namespace

const char* suffix()
{
    return ".dll";
}

bool loaded(const std::filesystem::path& file)
{
    return GetModuleHandleW(std::filesystem::absolute(file).c_str()) != nullptr;
}

void* load(const std::filesystem::path& file, const std::filesystem::path& modulesDir, std::string& why)
{
    const std::filesystem::path full = std::filesystem::absolute(file);
    const DLL_DIRECTORY_COOKIE modules = AddDllDirectory(modulesFolder(std::filesystem::absolute(modulesDir)).c_str());
    HMODULE handle = LoadLibraryExW(full.c_str(), nullptr,
                                    LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    const DWORD error = GetLastError();
    if (modules)
        RemoveDllDirectory(modules);
    if (!handle)
        why = systemMessage(error);
    return handle;
}

void unload(void* handle)
{
    FreeLibrary(static_cast<HMODULE>(handle));
}

void* symbol(void* handle, const char* name)
{
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

HINSTANCE instance(void* handle)
{
    return static_cast<HINSTANCE>(handle);
}

}  // namespace sim::module_system
