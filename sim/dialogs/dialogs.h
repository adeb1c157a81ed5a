// The dialogs modules open: built from a module's dialog template, with controls whose
// texts a module sets and reads through the ANSI window calls, a dialog procedure that
// hears WM_INITDIALOG on opening and WM_COMMAND for clicks and keys, and the user's
// actions for tests and the program. Texts are single-byte Windows-1252 strings. What
// happens to the dialogs (opened, closed, a button's caption changed) goes to the event
// sink they are given.
//
// One interface; each platform defines Dialogs::Impl and the members behind it:
// - in process (dialogs.cpp; every platform but Windows): the windows are the host's own
//   records, HostWindow and DialogWindow below, and the window text calls of host/dialog.h
//   are the host's own (sim/api/window_text_api.cpp), acting through this class.
// - Windows (dialogs_win.cpp): the system's own modeless dialogs, created from the
//   module's dialog resource with CreateDialogParamA, whose controls the modules find and
//   set with the real GetDlgItem and SetWindowTextA. The user's actions go through the
//   system's dialog manager (BM_CLICK, IsDialogMessage, WM_SYSCOMMAND); after each one the
//   thread's message queue is pumped.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/dialog.h"
#include "sim/dialogs/dialog_events.h"
#include "sim/dialogs/dialog_template.h"

#if !defined(_WIN32)
#include <cstdint>

// In process only: a window, a dialog or one of its controls.
struct HostWindow {
    HostWindow* parent = nullptr;  // the dialog a control belongs to; null for a dialog
    int id = 0;                    // control id; 0 for a dialog
    std::string className;         // lower case: "button", "static", "edit", ...
    std::string text;              // Windows-1252
    DWORD style = 0;
    DWORD exStyle = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;  // dialog units; a control's from its dialog's corner
};

namespace sim {

// In process only: an open dialog, its controls built from its template.
struct DialogWindow : HostWindow {
    HINSTANCE instance = nullptr;  // the module whose resource it was built from
    int resourceId = 0;
    DLGPROC proc = nullptr;
    DWORD flags = 0;               // oapiOpenDialogEx flags (DLG_CAPTIONCLOSE)
    void* context = nullptr;
    std::vector<std::unique_ptr<HostWindow>> controls;  // in template order, the tab order

    HostWindow* control(int controlId) const;
    // The first push button with BS_DEFPUSHBUTTON, or null.
    HostWindow* defaultButton() const;
};

}  // namespace sim
#endif

namespace sim {

class Dialogs {
public:
    // `events` hears every dialog event; it outlives the dialogs.
    explicit Dialogs(DialogEventSink& events);
    ~Dialogs();
    Dialogs(const Dialogs&) = delete;
    Dialogs& operator=(const Dialogs&) = delete;

    // Opens dialog `resourceId` of module `instance`; its procedure `proc` hears
    // WM_INITDIALOG (lParam: `context`). `tpl` is that resource as the host read it at load
    // time: in process the dialog is built from it; on Windows the system builds the
    // dialog from the module's own resource, and `tpl` gives the title the events show.
    // If the dialog of (instance, resourceId) is open already, that one is returned as it
    // is. Null if the dialog could not be made or its procedure closed it while it opened.
    HWND open(HINSTANCE instance, int resourceId, const DialogTemplate& tpl, DLGPROC proc, DWORD flags,
              void* context);
    HWND find(HINSTANCE instance, int resourceId) const;
    // Closes an open dialog, whose handle and controls' handles are dead from then on.
    // False for any other handle.
    bool close(HWND dialog);
    // Closes every dialog without telling the sink: the host ends.
    void closeAll();

    bool isOpen(HWND dialog) const;
    // The open dialogs, in the order they opened.
    std::vector<HWND> openDialogs() const;
    // The oapiOpenDialogEx flags an open dialog was opened with (0 for any other handle).
    DWORD flags(HWND dialog) const;
    // Control `controlId` of an open dialog (GetDlgItem); null when there is none.
    HWND control(HWND dialog, int controlId) const;
    // The text of an open dialog or of one of its controls ("" for any other window).
    std::string text(HWND window) const;
    // The text of control `controlId` of an open dialog ("" when there is none).
    std::string controlText(HWND dialog, int controlId) const;
    // Sets the text of an open dialog or of one of its controls (SetWindowTextA). A button
    // whose caption changes tells the sink (ControlText): the caption tells the user what
    // state the dialog is in. False for any other window.
    bool setText(HWND window, const char* text);  // text: not null, NUL-terminated

    // Sends a message to an open dialog: in process straight to its procedure, or to the
    // default handling if it has none; on Windows through the system.
    INT_PTR send(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    // The host's default handling: WM_COMMAND with IDCANCEL closes the dialog and returns
    // 1; every other message is left unhandled (to the system, on Windows) and returns 0.
    INT_PTR defaultProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

    // The user's actions. Each reaches the procedure as WM_COMMAND (BN_CLICKED in the high
    // word, the control in lParam when there is one) and returns true, or returns false
    // when the action does nothing in this dialog.
    // A click on a visible, enabled button that is not a group box.
    bool click(HWND dialog, int controlId);
    // Enter: the default button, or IDOK when there is none.
    bool pressEnter(HWND dialog);
    // Esc: IDCANCEL.
    bool pressEscape(HWND dialog);
    // The close button in the caption, present when the dialog was opened with
    // DLG_CAPTIONCLOSE: IDCANCEL.
    bool pressCaptionClose(HWND dialog);

#if !defined(_WIN32)
    // In process only: the window records behind the handles, which the tests and the
    // terminal view read. The open dialog, or the live window (a dialog or a control),
    // behind a handle; null for a closed or unknown one.
    DialogWindow* dialog(HWND window) const;
    HostWindow* window(HWND window) const;
#endif

private:
#if !defined(_WIN32)
    // setText's change of a text that differs from the window's.
    void changeText(HostWindow& window, const char* text);
#endif
    struct Impl;  // the platform's: in dialogs.cpp or dialogs_win.cpp
    std::unique_ptr<Impl> impl_;
};

}  // namespace sim
