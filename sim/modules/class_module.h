// The vessel module a class configuration names (`Module = Name`), loaded and checked
// with errors that point at the configuration line to fix.
#pragma once

#include "host/module.h"
#include "sim/records/class_config.h"
#include "sim/modules/module_loader.h"

namespace sim {

struct ClassModule {
    LoadedModule* module = nullptr;
    OvcInitFunc init = nullptr;
    OvcExitFunc exit = nullptr;
};

// Loads the module `cfg` names. Throws InputError naming the configuration's file and its
// Module line when the name is empty, carries a file suffix, leaves the modules folder,
// names or resolves into the plug-in folder (Modules/Plugin/), or the module is missing,
// cannot be loaded or lacks an ovcInit or ovcExit of its own (a module refused after it
// loaded is unloaded again).
ClassModule loadClassModule(ModuleLoader& loader, const ClassConfig& cfg);

}  // namespace sim
