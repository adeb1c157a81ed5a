/*
 * Builds in-process dialogs from a parsed template and delivers the user's actions to each
 * dialog's procedure as WM_COMMAND. A handle is the address of its DialogWindow or HostWindow
 * record, and every lookup compares it against the records held in Impl::open, so a closed
 * dialog's handle is simply not found. Opening tells the sink, stores the record, then sends
 * WM_INITDIALOG; closing tells the sink, then destroys the record and its controls. Text changes
 * go through setText, which reports button caption changes only.
 */
#include "sim/dialogs/dialogs.h"

#include <algorithm>
#include <array>

#include "sim/base/windows1252.h"

namespace sim {

namespace {

// Window style bits and button types the dialog manager looks at.
constexpr DWORD kStyleVisible = 0x10000000;   // WS_VISIBLE
constexpr DWORD kStyleDisabled = 0x08000000;  // WS_DISABLED
constexpr DWORD kButtonTypeMask = 0x0000000F;
constexpr DWORD kDefPushButton = 0x1;         // BS_DEFPUSHBUTTON
constexpr DWORD kGroupBox = 0x7;              // BS_GROUPBOX
constexpr WORD kButtonClicked = 0;            // BN_CLICKED, the notification in WM_COMMAND

// The predefined control classes by template ordinal, from 0x80.
constexpr std::array<const char*, 6> kClassOrdinals{"button", "edit", "static", "listbox", "scrollbar", "combobox"};
constexpr WORD kFirstClassOrdinal = 0x80;
constexpr const char* kDialogClass = "#32770";  // the system's dialog class

// E.g. ordinal 0x81 gives "edit", 0x90 gives "#144"; a name is converted to Windows-1252 and its
// ASCII letters lowered, "Button" becoming "button"; an empty name gives `fallback`.
std::string className(const ResourceId& cls, const char* fallback)
{
    if (cls.ordinal) {
        // For an ordinal below 0x80 this wraps to a huge value; the check below rejects it either
        // way.
        const std::size_t k = static_cast<std::size_t>(*cls.ordinal - kFirstClassOrdinal);
        if (*cls.ordinal >= kFirstClassOrdinal && k < kClassOrdinals.size())
            return kClassOrdinals[k];
        return "#" + std::to_string(*cls.ordinal);
    }
    if (cls.name.empty())
        return fallback;
    std::string name = windows1252FromUtf16(cls.name);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return name;
}

bool isButtonType(const HostWindow& w, DWORD type)
{
    // The low four style bits hold the button type; a control of another class never matches.
    return w.className == "button" && (w.style & kButtonTypeMask) == type;
}

bool usable(const HostWindow& w)
{
    return (w.style & kStyleVisible) && !(w.style & kStyleDisabled);
}

WPARAM commandParam(int controlId)
{
    // The id is cut to 16 bits in the low word, BN_CLICKED in the high word: id 2 gives 2, id -1
    // gives 0xFFFF.
    return static_cast<WPARAM>(static_cast<WORD>(controlId)) | (static_cast<WPARAM>(kButtonClicked) << 16);
}

// A command from the user: WM_COMMAND to an open dialog's procedure.
bool command(Dialogs& dialogs, HWND dialogHandle, int controlId)
{
    // Checked first so a closed or unknown dialog reports false and its procedure is not called.
    if (!dialogs.isOpen(dialogHandle))
        return false;
    // lParam is null when the dialog has no control of that id, e.g. IDOK on a dialog without one.
    dialogs.send(dialogHandle, WM_COMMAND, commandParam(controlId),
                 reinterpret_cast<LPARAM>(dialogs.control(dialogHandle, controlId)));
    return true;
}

// `parent` points at the heap record, which moving its unique_ptr into the open list leaves in
// place. With no class a control is "static"; a text given as an ordinal leaves the text empty.
std::unique_ptr<HostWindow> buildControl(const DialogItemTemplate& item, HostWindow& dialog)
{
    auto c = std::make_unique<HostWindow>();
    c->parent = &dialog;
    c->id = static_cast<int>(item.id);
    c->className = className(item.windowClass, "static");
    c->text = item.text.ordinal ? std::string() : windows1252FromUtf16(item.text.name);
    c->style = item.style;
    c->exStyle = item.exStyle;
    c->x = item.x, c->y = item.y, c->cx = item.cx, c->cy = item.cy;
    return c;
}

// Whether NUL-terminated `text` is `current`: compared in place, reading `text` no
// further than its end (a window's text is rewritten every few steps, mostly unchanged).
// Unrolled: a short text then costs no jump back per character.
bool sameText(const std::string& current, const char* text)
{
#pragma GCC unroll 8
    // E.g. "abc" against "ab" stops at the NUL and is false; "ab" against "abc" ends the loop on
    // 'c' and is false.
    for (const char c : current) {
        if (*text == '\0' || *text != c)
            return false;
        ++text;
    }
    return *text == '\0';
}

}  // namespace

// With duplicate ids the first in template order wins.
HostWindow* DialogWindow::control(int controlId) const
{
    for (const auto& c : controls) {
        if (c->id == controlId)
            return c.get();
    }
    return nullptr;
}

HostWindow* DialogWindow::defaultButton() const
{
    for (const auto& c : controls) {
        if (isButtonType(*c, kDefPushButton))
            return c.get();
    }
    return nullptr;
}

struct Dialogs::Impl {
    DialogEventSink& events;
    std::vector<std::unique_ptr<DialogWindow>> open;  // in the order they opened
};

Dialogs::Dialogs(DialogEventSink& events) : impl_(std::make_unique<Impl>(Impl{events, {}})) {}

// Destroying Impl destroys any dialogs still open without telling the sink.
Dialogs::~Dialogs() = default;

HWND Dialogs::open(HINSTANCE instance, int resourceId, const DialogTemplate& tpl, DLGPROC proc, DWORD flags,
                   void* context)
{
    // A second open returns the first dialog without a new event or WM_INITDIALOG.
    if (HWND already = find(instance, resourceId))
        return already;
    auto d = std::make_unique<DialogWindow>();
    d->className = className(tpl.windowClass, kDialogClass);
    d->text = windows1252FromUtf16(tpl.title);
    d->style = tpl.style;
    d->exStyle = tpl.exStyle;
    d->x = tpl.x, d->y = tpl.y, d->cx = tpl.cx, d->cy = tpl.cy;
    d->instance = instance;
    d->resourceId = resourceId;
    d->proc = proc;
    d->flags = flags;
    d->context = context;
    for (const DialogItemTemplate& item : tpl.items)
        d->controls.push_back(buildControl(item, *d));
    // The record's address is the handle; it stays valid when the unique_ptr moves into the list.
    HWND h = d.get();
    impl_->events.dialogEvent(DialogOpenEvent{d->text});
    impl_->open.push_back(std::move(d));
    // The record is stored before WM_INITDIALOG so the procedure can find it, set its texts or
    // close it.
    send(h, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(context));
    // If the procedure closed it, the record is gone; dialog only compares addresses, so this
    // gives null.
    return dialog(h) ? h : nullptr;
}

HWND Dialogs::find(HINSTANCE instance, int resourceId) const
{
    for (const auto& d : impl_->open) {
        if (d->instance == instance && d->resourceId == resourceId)
            return d.get();
    }
    return nullptr;
}

bool Dialogs::close(HWND dialogHandle)
{
    auto& open = impl_->open;
    const auto it = std::find_if(open.begin(), open.end(), [&](const auto& d) { return d.get() == dialogHandle; });
    if (it == open.end())
        return false;
    // The event takes the title before the erase destroys the record and its controls.
    impl_->events.dialogEvent(DialogCloseEvent{(*it)->text});
    open.erase(it);
    return true;
}

void Dialogs::closeAll()
{
    // Unlike close, no DialogCloseEvent is sent.
    impl_->open.clear();
}

DialogWindow* Dialogs::dialog(HWND windowHandle) const
{
    for (const auto& d : impl_->open) {
        if (d.get() == windowHandle)
            return d.get();
    }
    return nullptr;
}

HostWindow* Dialogs::window(HWND windowHandle) const
{
    if (!windowHandle)
        return nullptr;
    // Each dialog is checked before its controls; the cost grows with the number of controls open.
    for (const auto& d : impl_->open) {
        if (d.get() == windowHandle)
            return d.get();
        for (const auto& c : d->controls) {
            if (c.get() == windowHandle)
                return c.get();
        }
    }
    return nullptr;
}

bool Dialogs::isOpen(HWND dialogHandle) const
{
    return dialog(dialogHandle) != nullptr;
}

std::vector<HWND> Dialogs::openDialogs() const
{
    std::vector<HWND> out;
    for (const auto& d : impl_->open)
        out.push_back(d.get());
    return out;
}

DWORD Dialogs::flags(HWND dialogHandle) const
{
    const DialogWindow* d = dialog(dialogHandle);
    return d ? d->flags : 0;
}

HWND Dialogs::control(HWND dialogHandle, int controlId) const
{
    const DialogWindow* d = dialog(dialogHandle);
    return d ? d->control(controlId) : nullptr;
}

std::string Dialogs::text(HWND windowHandle) const
{
    const HostWindow* w = window(windowHandle);
    return w ? w->text : std::string();
}

std::string Dialogs::controlText(HWND dialogHandle, int controlId) const
{
    const HostWindow* c = control(dialogHandle, controlId);
    return c ? c->text : std::string();
}

bool Dialogs::setText(HWND windowHandle, const char* text)
{
    HostWindow* w = window(windowHandle);
    if (!w)
        return false;
    // An identical text neither tells the sink nor rewrites the string.
    if (!sameText(w->text, text))
        changeText(*w, text);
    return true;  // as it is, when it was already: nothing to tell
}

void Dialogs::changeText(HostWindow& w, const char* text)
{
    // Only a control (parent set) of class "button" tells the sink, before the text changes;
    // dialog titles and other controls are silent.
    if (w.parent && w.className == "button")
        impl_->events.dialogEvent(ControlTextEvent{text});
    w.text.assign(text);  // in the text's own storage: no allocation once it is long enough
}

INT_PTR Dialogs::send(HWND dialogHandle, UINT message, WPARAM wParam, LPARAM lParam)
{
    const DialogWindow* d = dialog(dialogHandle);
    if (!d)
        return 0;
    // The procedure may close its own dialog: nothing of `d` is touched after the call.
    if (DLGPROC proc = d->proc)
        return proc(dialogHandle, message, wParam, lParam);
    // A dialog opened without a procedure gets the default handling, so Esc still closes it.
    return defaultProc(dialogHandle, message, wParam, lParam);
}

INT_PTR Dialogs::defaultProc(HWND dialogHandle, UINT message, WPARAM wParam, LPARAM /*lParam*/)
{
    // A dialog already gone makes close return false, so the result is 0.
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL && close(dialogHandle))
        return 1;
    return 0;
}

bool Dialogs::click(HWND dialogHandle, int controlId)
{
    const HostWindow* c = control(dialogHandle, controlId);
    // Group boxes, hidden and disabled buttons and other classes are refused before any message is
    // sent.
    if (!c || c->className != "button" || isButtonType(*c, kGroupBox) || !usable(*c))
        return false;
    return command(*this, dialogHandle, controlId);
}

bool Dialogs::pressEnter(HWND dialogHandle)
{
    const DialogWindow* d = dialog(dialogHandle);
    if (!d)
        return false;
    const HostWindow* def = d->defaultButton();
    // A hidden or disabled default button makes Enter do nothing; with no default button IDOK is
    // sent even when no such control exists.
    if (def && !usable(*def))
        return false;
    return command(*this, dialogHandle, def ? def->id : IDOK);
}

bool Dialogs::pressEscape(HWND dialogHandle)
{
    return command(*this, dialogHandle, IDCANCEL);
}

bool Dialogs::pressCaptionClose(HWND dialogHandle)
{
    // flags gives 0 for an unknown handle, so that is refused here too.
    if (!(flags(dialogHandle) & DLG_CAPTIONCLOSE))
        return false;
    return command(*this, dialogHandle, IDCANCEL);
}

}  // namespace sim
