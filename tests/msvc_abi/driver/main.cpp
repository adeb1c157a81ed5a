// Orbiter.exe: a stand-in host built with an MSVC-ABI compiler, which judges the add-on's
// DLLs by the real host's conventions rather than by those of the compiler that built
// them. Its exports are the host operations, the VESSEL2 constructor and the 28 default
// callbacks under the decorated names this compiler derives from declarations written
// from the host's interface facts (host_interface.h); the build checks them against the
// expected lists, so the DLLs' imports bind here only if they name exactly what the real
// host exports. It then loads the DLLs as the host does and drives them as the host
// does: entry points looked up by plain name, each vessel callback called through its
// vtable slot as an MSVC virtual call (__thiscall on 32-bit), records read and written at
// the MSVC offsets, the payload members called as GCC's thiscall members. A fake host
// behind the exports logs every call, and the checks compare the DLLs' effects with the
// add-on's required figures. A DLL with a shifted slot, a wrong record offset, a wrong
// calling convention or a default callback of its own fails here.
//
// Usage: Orbiter.exe tree DIR CLIENT  a built tree: DIR\Modules\Veskar.dll, QRM_Shade.dll,
//                                     Plugin\VeskarPayloadRelease.dll; and CLIENT, another
//                                     add-on's module built against the tree's kit
//                                     (client/tether_watch.cpp), loaded beside Veskar.dll
//        Orbiter.exe probe DIR        the driver's self-test module, DIR\AbiProbe.dll
// One line per check ("ok ..." or "FAIL ..."), then a summary; exit code 0 only when every
// check passed and all the checks of the mode ran (a module that fails early skips some).
//
// Built without a C runtime: the entry point below, runtime.cpp for the rest.

#include "checks.h"
#include "fake_host.h"
#include "modules.h"
#include "slots.h"

namespace {

char argumentText[1024];
const char* arguments[8];
int argumentCount = 0;

// Splits the command line at blanks outside double quotes.
void readCommandLine()
{
    const char* in = GetCommandLineA();
    char* out = argumentText;
    char* const end = argumentText + sizeof argumentText - 1;
    while (*in && argumentCount < 8) {
        while (*in == ' ' || *in == '\t')
            ++in;
        if (!*in)
            break;
        arguments[argumentCount++] = out;
        bool quoted = false;
        for (; *in && (quoted || (*in != ' ' && *in != '\t')); ++in) {
            if (*in == '"')
                quoted = !quoted;
            else if (out < end)
                *out++ = *in;
        }
        if (out < end)
            *out++ = 0;
    }
}

#if defined(_M_IX86)
constexpr const char* kTarget = "i686";
unsigned fpuControlWord()
{
    unsigned short word;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}
#else
constexpr const char* kTarget = "x86_64";
#endif

// The checks a complete run makes in each mode, and the driver's own at the end.
constexpr int kTreeChecks = 142;
constexpr int kProbeChecks = 55;
#if defined(_M_IX86)
constexpr int kDriverChecks = 4;
#else
constexpr int kDriverChecks = 2;
#endif

int runTree(const char* dir, const char* client)
{
    chk::topic("Veskar");
    const HMODULE veskar = modules::load(modules::path(dir, "Modules\\Veskar.dll"));
    checkShade(dir);
    if (veskar) {
        chk::topic("Veskar");
        VESSEL* tether = checkVeskar(veskar);
        checkKit(client, tether);
        checkPlugin(dir, tether);
        chk::topic("Veskar");
        if (tether)
            modules::destroy(veskar, tether);
        FreeLibrary(veskar);
    }
    return kTreeChecks;
}

}  // namespace

extern "C" void __cdecl driverEntry()
{
    readCommandLine();
    const bool tree = argumentCount == 4 && rt::same(arguments[1], "tree");
    const bool probe = argumentCount == 3 && rt::same(arguments[1], "probe");
    if (!tree && !probe) {
        rt::writeLine("usage: Orbiter.exe tree DIR CLIENT | Orbiter.exe probe DIR");
        ExitProcess(2);
    }
    rt::Text head;
    head << "msvc-abi driver, " << kTarget << ", " << arguments[1] << ' ' << arguments[2];
    rt::writeLine(head);
#if defined(_M_IX86)
    const unsigned controlWord = fpuControlWord();
#endif

    int minimum = kDriverChecks;
    if (tree) {
        minimum += runTree(arguments[2], arguments[3]);
    } else {
        checkProbe(arguments[2]);
        minimum += kProbeChecks;
    }

    chk::topic("driver");
#if defined(_M_IX86)
    chk::equal("the x87 control word of the host's thread is unchanged", fpuControlWord(), controlWord);
    chk::equal("every vtable and dialog-procedure call left the stack balanced (the callee popped its arguments)",
               slots::stackImbalances, 0);
#endif
    chk::equal("every VESSEL member was called on the VESSEL* of a vessel of this host", calls::strays(), 0);
    chk::that("the call log held every call", !calls::overflowed());

    rt::Text summary;
    const bool passed = chk::failed() == 0 && chk::total() >= minimum;
    summary << "summary " << kTarget << ": " << chk::total() << " checks (" << minimum << " expected), "
            << chk::failed() << " failed: " << (passed ? "PASS" : "FAIL");
    rt::writeLine(summary);
    ExitProcess(passed ? 0 : 1);
}
