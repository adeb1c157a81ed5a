// Which custom command opened each open dialog, and the captions its push buttons had
// when that command returned: what a saved scenario needs to bring the dialog back.
//
// A dialog is state that a scenario's vessel blocks do not hold, and the plug-in that
// owns it keeps its own state (an armed release, say) out of the host's sight. What the
// host does see is the command that opened the dialog and the captions of its buttons,
// which a plug-in sets to tell the user its state ("Disarm Payload Release"). So a saved
// scenario reopens the dialog with its command and clicks each push button whose caption
// has changed since the dialog opened: the click that put it there. Dialogs that a module
// opens by itself, outside any custom command, are not brought back.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "sim/dialogs/custom_commands.h"
#include "sim/dialogs/dialog_template.h"
#include "sim/dialogs/dialogs.h"

namespace sim {

// How to bring back one open dialog: run the custom command with label `command`, then
// click each push button in `clicks`, in order.
struct DialogRestore {
    std::string command;      // Windows-1252, as the module gave it
    std::vector<int> clicks;  // control ids
};

class DialogOrigins : public CommandObserver {
public:
    explicit DialogOrigins(const Dialogs& dialogs) : dialogs_(dialogs) {}

    void commandStarting(const CustomCommand& command) override;
    void commandDone(const CustomCommand& command) override;
    // The host is about to open a dialog for a module: closed dialogs are forgotten first,
    // since the new one may be given a closed one's handle.
    void forgetClosed();
    // The host opened `dialog` from `tpl` (or found it open already) for a module.
    void opened(HWND dialog, const DialogTemplate& tpl);

    // What brings back the dialogs open now, in the order they opened: for each one a
    // custom command opened, that command's label and each push button whose caption
    // differs from its caption when the command returned.
    std::vector<DialogRestore> restoring() const;

private:
    struct Origin {
        HWND dialog = nullptr;
        std::string command;                              // the label of the command that opened it
        std::vector<std::pair<int, std::string>> buttons; // push button ids, captions once it returned
        bool settled = false;                             // the command has returned
    };

    const Dialogs& dialogs_;
    bool commandRunning_ = false;
    std::string runningLabel_;  // the label of the command whose callback runs now
    std::vector<Origin> origins_;
};

}  // namespace sim
