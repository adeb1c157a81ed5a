// Loads modules (shared libraries) from the installation tree and finds their entry
// points by name, as the real host does. A module is loaded once and stays loaded until
// the loader is destroyed, which unloads them in the reverse order of loading.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/platform.h"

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
    // The exported entry point `name`, or null.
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
    // the module already loaded. Throws InputError naming the file when it is missing or
    // cannot be loaded.
    LoadedModule& load(const std::string& name);
    // The module file `name` stands for.
    std::filesystem::path fileFor(const std::string& name) const;
    const std::filesystem::path& directory() const { return dir_; }

    // Platform suffix of module files.
    static const char* suffix();

private:
    std::filesystem::path dir_;
    std::map<std::string, std::unique_ptr<LoadedModule>> modules_;
    std::vector<std::string> loadOrder_;
};

}  // namespace sim
