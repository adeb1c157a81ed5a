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

ModuleKind kind()
{
    ModuleKind k;
    k.format = ModuleFormat::Pe;
    k.littleEndian = true;
#if defined(_M_X64) || defined(__x86_64__)
    k.wide = true;
    k.machine = 0x8664;  // IMAGE_FILE_MACHINE_AMD64
#elif defined(_M_ARM64) || defined(__aarch64__)
    k.wide = true;
    k.machine = 0xAA64;  // IMAGE_FILE_MACHINE_ARM64
#elif defined(_M_IX86) || defined(__i386__)
    k.wide = false;
    k.machine = 0x14c;  // IMAGE_FILE_MACHINE_I386
#else
#error "the module check does not know this machine's PE machine type"
#endif
    return k;
}

std::optional<FileIdentity> identity(const std::filesystem::path& path)
{
    // Opened for no access at all, only to ask which file it is (a folder too).
    HANDLE h = CreateFileW(std::filesystem::absolute(path).c_str(), 0,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const BOOL ok = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    if (!ok)
        return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber,
                        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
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
    // GetProcAddress searches the module's own export table alone, never the libraries it
    // imports from. An export may still forward to another library ("Other.Name"): then
    // the address lies in that library, which the check of the owner below refuses.
    void* found = reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
    HMODULE owner = nullptr;
    if (!found || !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                      static_cast<LPCWSTR>(found), &owner) ||
        owner != static_cast<HMODULE>(handle))
        return nullptr;
    return found;
}

HINSTANCE instance(void* handle)
{
    return static_cast<HINSTANCE>(handle);
}

}  // namespace sim::module_system
