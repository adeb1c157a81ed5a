#include "sim/dialogs/dialogs.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "sim/base/windows1252.h"

namespace sim {

namespace {

// Window properties of a watched button: its own procedure, and the sink its caption
// changes go to.
constexpr const char* kOriginalProc = "veskar.host.buttonproc";
constexpr const char* kEventSink = "veskar.host.dialogevents";
constexpr int kPumpLimit = 10000;  // messages per pump: a queue that never empties is cut off

std::string windowText(HWND window)
{
    const int length = GetWindowTextLengthA(window);
    std::string text(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
    const int n = GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(std::max(n, 0)));
    return text;
}

bool isClass(HWND window, const char* name)
{
    char cls[32] = {};
    GetClassNameA(window, cls, sizeof cls);
    return lstrcmpiA(cls, name) == 0;
}

// A button's caption tells the user what state a dialog is in: its changes go to the
// dialogs' event sink, as in process. Buttons are subclassed for it when a dialog opens,
// whoever sets their text (a module with SetWindowTextA, or Dialogs::setText).
LRESULT CALLBACK buttonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto original = reinterpret_cast<WNDPROC>(GetPropA(button, kOriginalProc));
    if (message == WM_SETTEXT && lParam) {
        const char* next = reinterpret_cast<const char*>(lParam);
        auto* sink = static_cast<DialogEventSink*>(GetPropA(button, kEventSink));
        if (sink && windowText(button) != next)
            sink->dialogEvent(ControlTextEvent{next});
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        RemovePropA(button, kOriginalProc);
        RemovePropA(button, kEventSink);
    }
    return CallWindowProcA(original, button, message, wParam, lParam);
}

// `sink`: the DialogEventSink the button's caption changes go to.
BOOL CALLBACK watchButton(HWND child, LPARAM sink)
{
    if (isClass(child, "Button")) {
        SetPropA(child, kEventSink, reinterpret_cast<HANDLE>(sink));
        const LONG_PTR original = SetWindowLongPtrA(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&buttonProc));
        SetPropA(child, kOriginalProc, reinterpret_cast<HANDLE>(original));
    }
    return TRUE;
}

LONG_PTR styleOf(HWND window)
{
    return GetWindowLongPtrA(window, GWL_STYLE);
}

}  // namespace

struct Dialogs::Impl {
    struct Open {
        HWND window = nullptr;
        HINSTANCE instance = nullptr;
        int resourceId = 0;
        DWORD flags = 0;
        std::string title;  // Windows-1252
    };

    DialogEventSink& events;
    std::vector<Open> open;  // in the order they opened

    const Open* record(HWND dialog) const
    {
        if (!dialog)
            return nullptr;
        const auto it = std::find_if(open.begin(), open.end(), [&](const Open& d) { return d.window == dialog; });
        return it == open.end() ? nullptr : &*it;
    }
    // Whether `window` is an open dialog or one of its controls.
    bool isLive(HWND window) const
    {
        return window && std::any_of(open.begin(), open.end(),
                                     [&](const Open& d) { return window == d.window || IsChild(d.window, window); });
    }
    // A key, through the dialog manager, to the control with the focus (or the dialog).
    void key(HWND dialog, WPARAM virtualKey);
    // Dispatches the messages waiting in the thread's queue, keys through the open
    // dialogs' IsDialogMessage.
    void pump();
};

void Dialogs::Impl::key(HWND dialog, WPARAM virtualKey)
{
    HWND focus = GetFocus();
    MSG msg{};
    msg.hwnd = focus && (focus == dialog || IsChild(dialog, focus)) ? focus : dialog;
    msg.message = WM_KEYDOWN;
    msg.wParam = virtualKey;
    msg.time = GetTickCount();
    IsDialogMessageA(dialog, &msg);
    pump();
}

void Dialogs::Impl::pump()
{
    MSG msg;
    for (int n = 0; n < kPumpLimit && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++n) {
        // A message may close dialogs: the list is taken before any is handled.
        std::vector<HWND> dialogs;
        for (const Open& d : open)
            dialogs.push_back(d.window);
        const bool forDialog = std::any_of(dialogs.begin(), dialogs.end(), [&](HWND d) {
            return (msg.hwnd == d || IsChild(d, msg.hwnd)) && IsDialogMessageA(d, &msg);
        });
        if (!forDialog) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

Dialogs::Dialogs(DialogEventSink& events) : impl_(std::make_unique<Impl>(Impl{events, {}})) {}

Dialogs::~Dialogs()
{
    closeAll();
}

HWND Dialogs::open(HINSTANCE instance, int resourceId, const DialogTemplate& tpl, DLGPROC proc, DWORD flags,
                   void* context)
{
    if (HWND already = find(instance, resourceId))
        return already;
    HWND dialog = CreateDialogParamA(instance, MAKEINTRESOURCEA(resourceId), nullptr, proc,
                                     reinterpret_cast<LPARAM>(context));
    if (!dialog)
        return nullptr;
    // Told once it exists; nothing of it reaches the sink before (its buttons are watched
    // from here on).
    const std::string title = windows1252FromUtf16(tpl.title);
    impl_->events.dialogEvent(DialogOpenEvent{title});
    impl_->open.push_back({dialog, instance, resourceId, flags, title});
    if (flags & DLG_CAPTIONCLOSE) {
        SetWindowLongPtrA(dialog, GWL_STYLE, styleOf(dialog) | WS_SYSMENU);
        SetWindowPos(dialog, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    EnumChildWindows(dialog, watchButton, reinterpret_cast<LPARAM>(&impl_->events));
    ShowWindow(dialog, SW_SHOWNOACTIVATE);
    impl_->pump();
    return dialog;
}

HWND Dialogs::find(HINSTANCE instance, int resourceId) const
{
    for (const Impl::Open& d : impl_->open) {
        if (d.instance == instance && d.resourceId == resourceId)
            return d.window;
    }
    return nullptr;
}

bool Dialogs::close(HWND dialog)
{
    auto& open = impl_->open;
    const auto it = std::find_if(open.begin(), open.end(), [&](const Impl::Open& d) { return d.window == dialog; });
    if (it == open.end())
        return false;
    impl_->events.dialogEvent(DialogCloseEvent{it->title});
    open.erase(it);
    DestroyWindow(dialog);
    return true;
}

void Dialogs::closeAll()
{
    auto& open = impl_->open;
    while (!open.empty()) {
        HWND dialog = open.back().window;
        open.pop_back();
        DestroyWindow(dialog);
    }
}

bool Dialogs::isOpen(HWND dialog) const
{
    return impl_->record(dialog) != nullptr;
}

std::vector<HWND> Dialogs::openDialogs() const
{
    std::vector<HWND> out;
    for (const Impl::Open& d : impl_->open)
        out.push_back(d.window);
    return out;
}

DWORD Dialogs::flags(HWND dialog) const
{
    const Impl::Open* d = impl_->record(dialog);
    return d ? d->flags : 0;
}

HWND Dialogs::control(HWND dialog, int controlId) const
{
    return isOpen(dialog) ? GetDlgItem(dialog, controlId) : nullptr;
}

std::string Dialogs::text(HWND window) const
{
    return impl_->isLive(window) ? windowText(window) : std::string();
}

std::string Dialogs::controlText(HWND dialog, int controlId) const
{
    HWND c = control(dialog, controlId);
    return c ? windowText(c) : std::string();
}

bool Dialogs::setText(HWND window, const char* text)
{
    // A watched button tells the sink itself (buttonProc).
    return impl_->isLive(window) && SetWindowTextA(window, text);
}

INT_PTR Dialogs::send(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!isOpen(dialog))
        return 0;
    const LRESULT result = SendMessageA(dialog, message, wParam, lParam);
    impl_->pump();
    return result;
}

INT_PTR Dialogs::defaultProc(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/)
{
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL && close(dialog))
        return 1;
    return 0;
}

bool Dialogs::click(HWND dialog, int controlId)
{
    HWND button = control(dialog, controlId);
    if (!button || !isClass(button, "Button"))
        return false;
    const LONG_PTR style = styleOf(button);
    if ((style & BS_TYPEMASK) == BS_GROUPBOX || !(style & WS_VISIBLE) || (style & WS_DISABLED))
        return false;
    SendMessageA(button, BM_CLICK, 0, 0);
    impl_->pump();
    return true;
}

bool Dialogs::pressEnter(HWND dialog)
{
    if (!isOpen(dialog))
        return false;
    const LRESULT defId = SendMessageA(dialog, DM_GETDEFID, 0, 0);
    if (HIWORD(defId) == DC_HASDEFID) {
        HWND button = GetDlgItem(dialog, LOWORD(defId));
        if (button && (!(styleOf(button) & WS_VISIBLE) || !IsWindowEnabled(button)))
            return false;
    }
    impl_->key(dialog, VK_RETURN);
    return true;
}

bool Dialogs::pressEscape(HWND dialog)
{
    if (!isOpen(dialog))
        return false;
    impl_->key(dialog, VK_ESCAPE);
    return true;
}

bool Dialogs::pressCaptionClose(HWND dialog)
{
    if (!(flags(dialog) & DLG_CAPTIONCLOSE))
        return false;
    SendMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    impl_->pump();
    return true;
}

}  // namespace sim
