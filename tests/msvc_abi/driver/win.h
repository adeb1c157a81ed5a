// The few Windows types and system functions the driver uses, declared here because the
// driver is built without any C runtime or SDK headers (MSVC ABI, no default libraries).
// The widths are Windows' own: DWORD 32 bits on both targets, the *_PTR types and
// WPARAM/LPARAM pointer-sized. KERNEL32 and USER32 are reached through import libraries
// made from kernel32.def and user32.def of this folder.
#pragma once

using BYTE = unsigned char;
using WORD = unsigned short;
using DWORD = unsigned long;
using UINT = unsigned int;
using BOOL = int;
#if defined(_WIN64)
using INT_PTR = long long;
using UINT_PTR = unsigned long long;
using LONG_PTR = long long;
#else
using INT_PTR = int;
using UINT_PTR = unsigned int;
using LONG_PTR = long;
#endif
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using SIZE_T = decltype(sizeof 0);

// Distinct handle structures: their tags are part of the host's decorated names.
struct HWND__;
struct HINSTANCE__;
struct HDC__;
using HWND = HWND__*;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;
using HDC = HDC__*;

#define WINAPI __stdcall
#define CALLBACK __stdcall

using DLGPROC = INT_PTR(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);
using FARPROC = INT_PTR(WINAPI*)();

constexpr DWORD STD_OUTPUT_HANDLE = static_cast<DWORD>(-11);
constexpr UINT WM_COMMAND = 0x0111;

extern "C" {
__declspec(dllimport) HMODULE WINAPI LoadLibraryA(const char* fileName);
__declspec(dllimport) FARPROC WINAPI GetProcAddress(HMODULE module, const char* name);
__declspec(dllimport) BOOL WINAPI FreeLibrary(HMODULE module);
__declspec(dllimport) void* WINAPI GetStdHandle(DWORD which);
__declspec(dllimport) BOOL WINAPI WriteFile(void* file, const void* data, DWORD size, DWORD* written, void* overlapped);
__declspec(dllimport) char* WINAPI GetCommandLineA();
__declspec(dllimport) DWORD WINAPI GetLastError();
__declspec(dllimport) __declspec(noreturn) void WINAPI ExitProcess(UINT code);

// Dialogs: the fake host opens the plug-in's dialog from its resources, as the real host
// does, so that the plug-in's own window calls have a window to work on.
__declspec(dllimport) HWND WINAPI CreateDialogParamA(HINSTANCE instance, const char* templateName, HWND parent,
                                                     DLGPROC proc, LPARAM init);
__declspec(dllimport) BOOL WINAPI DestroyWindow(HWND window);
__declspec(dllimport) BOOL WINAPI IsWindow(HWND window);
__declspec(dllimport) HWND WINAPI GetDlgItem(HWND dialog, int id);
__declspec(dllimport) int WINAPI GetWindowTextA(HWND window, char* buffer, int size);
}

// A resource named by number (MAKEINTRESOURCE).
inline const char* intResource(int id) { return reinterpret_cast<const char*>(static_cast<UINT_PTR>(id)); }
