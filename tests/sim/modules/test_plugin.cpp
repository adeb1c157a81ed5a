// A plug-in for the host's plug-in tests: it logs its entry points, makes one journaled
// host call in each time step and registers one custom command. The log is appended to
// the file TEST_PLUGIN_LOG names, so that a test reads it after the module has been
// unloaded (its ExitModule runs as it unloads).

#include <cstdio>
#include <cstdlib>

#include "host/host.h"

namespace {

DWORD g_command = 0;

void note(const char* text)
{
    const char* file = std::getenv("TEST_PLUGIN_LOG");
    if (!file)
        return;
    if (std::FILE* f = std::fopen(file, "a")) {
        std::fputs(text, f);
        std::fclose(f);
    }
}

void onCommand(void*)
{
    note("command;");
}

}  // namespace

DLLCLBK void InitModule(HINSTANCE instance)
{
    note(instance ? "init;" : "init without instance;");
    static char label[] = "Test Command";
    static char description[] = "Logs that it ran";
    g_command = oapiRegisterCustomCmd(label, description, onCommand, nullptr);
}

DLLCLBK void ExitModule(HINSTANCE)
{
    note("exit;");
    oapiUnregisterCustomCmd(static_cast<int>(g_command));
}

DLLCLBK void opcPreStep(double simt, double simdt, double)
{
    oapiGetVesselCount();
    char line[64];
    std::snprintf(line, sizeof line, "pre %g %g;", simt, simdt);
    note(line);
}
