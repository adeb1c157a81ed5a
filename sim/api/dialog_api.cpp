// The dialog services, acting on the current host's dialogs. Every handle is looked up
// among the open dialogs first: a module may hold a handle past its dialog's end. (The
// window text calls are the headless host's own in window_text_api.cpp; on Windows they
// are the system's.)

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

HWND oapiOpenDialogEx(HINSTANCE instance, int resourceId, DLGPROC proc, DWORD flags, void* context)
{
    sim::noteCall("oapiOpenDialogEx", resourceId, flags);
    sim::Host* host = sim::currentHost();
    const HostModule* module = host ? host->plugins().module(instance) : nullptr;
    if (!module)
        return nullptr;
    const auto tpl = module->resources.dialogs.find(resourceId);
    if (tpl == module->resources.dialogs.end())
        return nullptr;
    host->dialogOrigins().forgetClosed();
    HWND dialog = host->dialogs().open(instance, resourceId, tpl->second, proc, flags, context);
    if (dialog)
        host->dialogOrigins().opened(dialog, tpl->second);
    return dialog;
}

HWND oapiFindDialog(HINSTANCE instance, int resourceId)
{
    sim::Dialogs* d = dialogs();
    return sim::noted(d ? d->find(instance, resourceId) : HWND{}, nullptr, "oapiFindDialog", resourceId);
}

void oapiCloseDialog(HWND dialog)
{
    sim::noteCall("oapiCloseDialog");
    if (sim::Dialogs* d = dialogs())
        d->close(dialog);
}

INT_PTR oapiDefDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    sim::Dialogs* d = dialogs();
    return d ? d->defaultProc(dialog, message, wParam, lParam) : 0;
}
