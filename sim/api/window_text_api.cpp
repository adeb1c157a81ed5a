// The window text calls of the headless host (on Windows they are the system's), acting
// on the current host's dialogs, which look every handle up among the live windows first:
// a module may hold a handle past its dialog's end.

#include <algorithm>
#include <cstring>

#include "host/dialog.h"
#include "sim/api/call_journal.h"
#include "sim/core/current_host.h"
#include "sim/core/host.h"

namespace {

sim::Dialogs* dialogs()
{
    sim::Host* host = sim::currentHost();
    return host ? &host->dialogs() : nullptr;
}

}  // namespace

HWND GetDlgItem(HWND dialog, int id)
{
    sim::Dialogs* d = dialogs();
    return d ? d->control(dialog, id) : nullptr;
}

BOOL SetWindowTextA(HWND window, const char* text)
{
    sim::noteCallWithText(nullptr, "SetWindowTextA", text);
    sim::Dialogs* d = dialogs();
    return d && d->setText(window, text ? text : "") ? 1 : 0;
}

int GetWindowTextA(HWND window, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    sim::Dialogs* d = dialogs();
    const std::string text = d ? d->text(window) : std::string();
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    if (n > 0)
        std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}
