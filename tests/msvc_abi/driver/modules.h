// Loading modules and creating their vessels as the host does, with the checks every
// module shares: the support code's visit to InitLib, the VESSEL2 construction, the
// host's defaults behind the slots a module leaves alone, and ovcExit.
#pragma once

#include "fake_host.h"

namespace modules {

// "DIR\relative" with backslashes, in a static buffer that the next call reuses.
const char* path(const char* dir, const char* relative);

// Loads a module; checks that it loaded and that its support code reached InitLib with its
// own handle, and that GetModuleVersion answered through Date2Int. Null when not loaded.
HMODULE load(const char* file);

// ovcInit(handle of `v`, flightModel); checks the VESSEL* against the VESSEL2
// construction: 4 / 8 bytes into the object, constructor called on that object with the
// handle and flight model, host bytes holding them and version 1. Sets v.iface.
VESSEL* create(HMODULE module, fake::Vessel& v, int flightModel);

// Every slot not in `overridden` reaches the host's exported default (one check each).
void checkDefaults(void* object, const int* overridden, int count);

// Whether a call of the module's own slot left the host's default alone.
bool noDefaultSince(int since);

// ovcExit(iface), then ovcExit(null); checks that neither made a host call.
void destroy(HMODULE module, VESSEL* iface);

}  // namespace modules

// Module checks, in module order.
void checkShade(const char* dir);
VESSEL* checkVeskar(HMODULE veskar);  // leaves the tether vessel alive for the plug-in
void checkKit(const char* client, VESSEL* tether);  // another add-on's module, with the tether module loaded
void checkPlugin(const char* dir, VESSEL* tether);  // with the tether module loaded
void checkProbe(const char* dir);
