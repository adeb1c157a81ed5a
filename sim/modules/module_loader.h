// Loads modules (shared libraries) from the installation tree and finds their entry
// points by name, as the real host does. Each file is checked to be a whole shared
// library of this platform before the system's loader sees it (module_file_check.h). A
// module is loaded once, whatever spelling or link names its file, and stays loaded until
// the loader is destroyed, which unloads them in the reverse order of loading.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/platform.h"
#include "sim/modules/module_system.h"

namespace sim {

class LoadedModule {
public:
    // `loadedBefore`: the process had the module already (another loader holds it), so
    // loading it here ran none of its start-up code.
    LoadedModule(std::filesystem::path file, void* handle, bool loadedBefore)
        : file_(std::move(file)), handle_(handle), loadedBefore_(loadedBefore)
    {
    }
    ~LoadedModule();
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    const std::filesystem::path& file() const { return file_; }
    void* nativeHandle() const { return handle_; }
    // The module's instance handle: its load address, as it hands it to InitLib.
    HINSTANCE instance() const;
    bool loadedBefore() const { return loadedBefore_; }
    // The module's own exported entry point `name`, or null (never one of a library the
    // module depends on).
    void* symbol(const char* name) const;

    template <typename F>
    F function(const char* name) const
    {
        return reinterpret_cast<F>(symbol(name));
    }

private:
    std::filesystem::path file_;
    void* handle_;
    bool loadedBefore_;
};

class ModuleLoader {
public:
    explicit ModuleLoader(std::filesystem::path modulesDir) : dir_(std::move(modulesDir)) {}
    ~ModuleLoader();
    ModuleLoader(const ModuleLoader&) = delete;
    ModuleLoader& operator=(const ModuleLoader&) = delete;

    // Loads `name` (no suffix, may carry a subfolder) from the modules folder, or returns
    // the module already loaded from the same file. Throws InputError naming the file when
    // it is missing, not a regular file, not a whole shared library of this platform, or
    // refused by the system's loader.
    LoadedModule& load(const std::string& name);
    // Unloads `module` (loaded here) and forgets every name it was asked by: for a module
    // refused after loading, so that nothing of it stays running.
    void unload(const LoadedModule& module);
    // The module file `name` stands for.
    std::filesystem::path fileFor(const std::string& name) const;
    const std::filesystem::path& directory() const { return dir_; }

    // Platform suffix of module files.
    static const char* suffix();

private:
    struct Entry {
        std::unique_ptr<LoadedModule> module;
        std::optional<module_system::FileIdentity> identity;
    };

    std::filesystem::path dir_;
    std::vector<Entry> loaded_;                      // in load order
    std::map<std::string, LoadedModule*> byName_;    // every name a module was asked by
};

}  // namespace sim
