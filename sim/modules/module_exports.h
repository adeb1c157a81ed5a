// A loaded module's own exports, found by its instance handle (its load address, as a
// module hands it to InitLib). Platform parts: module_exports.cpp (dynamic loader),
// module_exports_win.cpp (the system's GetProcAddress).
#pragma once

#include <string>

#include "host/platform.h"

namespace sim {

// The module's export `name`, or null: only the module's own, never one of a library it
// depends on.
void* moduleExport(HINSTANCE instance, const char* name);
// The module's file, as the system knows it; empty when `instance` is no module.
std::string moduleFile(HINSTANCE instance);

}  // namespace sim
