// The module loader's system part on Linux: the dynamic loader.
#include "sim/modules/module_system.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

namespace sim::module_system {

const char* suffix()
{
    return ".so";
}

ModuleKind kind()
{
    // The host library's own ELF header, mapped at its load address: the class, byte
    // order and machine of this process, whatever the compiler calls them.
    Dl_info self{};
    ModuleKind k;
    if (!dladdr(reinterpret_cast<void*>(&kind), &self) || !self.dli_fbase)
        return k;  // machine 0: no file matches, and the error names the kind expected
    const auto* header = static_cast<const ElfW(Ehdr)*>(self.dli_fbase);
    k.format = ModuleFormat::Elf;
    k.wide = header->e_ident[EI_CLASS] == ELFCLASS64;
    k.littleEndian = header->e_ident[EI_DATA] == ELFDATA2LSB;
    k.machine = header->e_machine;
    return k;
}

std::optional<FileIdentity> identity(const std::filesystem::path& path)
{
    struct stat s {};
    if (stat(path.c_str(), &s) != 0)
        return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(s.st_dev), static_cast<std::uint64_t>(s.st_ino)};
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
    // dlsym on a handle searches the libraries the module depends on too (a plug-in that
    // links the tether module would "have" its ovcInit): only an address inside the
    // module's own object counts.
    void* found = dlsym(handle, name);
    link_map* own = nullptr;
    link_map* where = nullptr;
    Dl_info info{};
    if (!found || dlinfo(handle, RTLD_DI_LINKMAP, &own) != 0 || !own ||
        !dladdr1(found, &info, reinterpret_cast<void**>(&where), RTLD_DL_LINKMAP) || where != own)
        return nullptr;
    return found;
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
