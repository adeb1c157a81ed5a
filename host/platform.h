// Platform glue for the host interface: the export macros and the Windows scalar types the
// interface uses. On Windows the real <windows.h> supplies the types; elsewhere we define
// the few we need with the same widths (DWORD is 32 bits on both, the pointer-sized types
// follow the pointer).
#pragma once

#include <cstdint>

#if defined(_WIN32)
#  ifndef WIN32_LEAN_AND_MEAN
#    define WIN32_LEAN_AND_MEAN
#  endif
#  include <windows.h>
// The host's operations are imported from Orbiter.exe through an import library made from
// the table of the host's decorated names (host/abi/); no dllimport attribute is needed,
// and none is wanted: a module's vtable must be able to hold the host's default callbacks.
#  define OAPIFUNC
#  define DLLCLBK extern "C" __declspec(dllexport)
#  define MODULE_EXPORT __declspec(dllexport)
#  define MODULE_IMPORT __declspec(dllimport)
#else
// Host operations live in the host library and are resolved when a module is loaded.
#  define OAPIFUNC __attribute__((visibility("default")))
// Module entry points the host looks up by name.
#  define DLLCLBK extern "C" __attribute__((visibility("default")))
#  define MODULE_EXPORT __attribute__((visibility("default")))
#  define MODULE_IMPORT __attribute__((visibility("default")))
#  define CALLBACK

using DWORD = std::uint32_t;   // 32-bit unsigned, as on Windows
using WORD = std::uint16_t;
using UINT = unsigned int;
using BOOL = int;
using INT_PTR = std::intptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;

// Opaque window, module-instance and device-context handles. The headless host defines
// the window tag; a module instance handle is the module's load address, as on Windows.
struct HostWindow;
struct HINSTANCE__;
struct HDC__;
using HWND = HostWindow*;
using HINSTANCE = HINSTANCE__*;
using HDC = HDC__*;
#endif
