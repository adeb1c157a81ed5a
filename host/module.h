// Entry points the host looks up by name in a module, and the host's side of the support
// code every module carries (host/support/).
//
// Vessel modules:
//   DLLCLBK VESSEL* ovcInit(OBJHANDLE vessel, int flightModel);  // create the vessel object
//   DLLCLBK void ovcExit(VESSEL* vessel);                        // destroy it (null: nothing)
// Plug-in modules:
//   DLLCLBK void InitModule(HINSTANCE instance);   // once, after loading (from InitLib)
//   DLLCLBK void ExitModule(HINSTANCE instance);   // once, at unloading (from the module's
//                                                  // own library entry point)
//   DLLCLBK void opcPreStep(double simt, double simdt, double mjd);  // start of each step
// Every module (the support code):
//   DLLCLBK int GetModuleVersion();                // the build date as yymmdd
#pragma once

#include "host/handles.h"
#include "host/platform.h"

class VESSEL;

using OvcInitFunc = VESSEL* (*)(OBJHANDLE, int);
using OvcExitFunc = void (*)(VESSEL*);
using InitModuleFunc = void (*)(HINSTANCE);
using ExitModuleFunc = void (*)(HINSTANCE);
using OpcPreStepFunc = void (*)(double, double, double);
using GetModuleVersionFunc = int (*)();

// The host's side of the support code; not in the host's public headers, declared here.
// The module's library entry point hands its own instance to InitLib as it is loaded: the
// host reads the module's version (GetModuleVersion) and calls its InitModule, if any.
OAPIFUNC void InitLib(HINSTANCE instance);
// A compiler date text such as "Dec 12 2025" (the form of __DATE__) as the integer
// yymmdd (251212); 0 when the text is not such a date.
OAPIFUNC int Date2Int(char* date);
