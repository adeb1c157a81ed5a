/*
 * Tracks dialogs opened while a custom command runs. The observer callbacks mark when a command is
 * running, opened() records the dialog with its push buttons, and commandDone() snapshots their
 * captions once the command returns. restoring() later compares the current captions with those
 * snapshots to list the clicks that bring each open dialog back to its state.
 */
#include "sim/dialogs/dialog_origins.h"

#include <algorithm>
#include <cctype>

namespace sim {

namespace {

constexpr WORD kButtonClass = 0x80;           // the predefined button class's template ordinal
constexpr DWORD kButtonTypeMask = 0x0000000F;
constexpr DWORD kPushButton = 0x0;            // BS_PUSHBUTTON
constexpr DWORD kDefPushButton = 0x1;         // BS_DEFPUSHBUTTON

bool isButtonClass(const ResourceId& cls)
{
    // An ordinal class matches only the button ordinal; a named class matches "button" with its
    // ASCII letters compared without case.
    if (cls.ordinal)
        return *cls.ordinal == kButtonClass;
    const std::u16string button = u"button";
    return cls.name.size() == button.size() &&
           std::equal(cls.name.begin(), cls.name.end(), button.begin(),
                      [](char16_t a, char16_t b) { return (a < 0x80 ? std::tolower(a) : a) == b; });
}

// A push button: what a user clicks to change a state its caption then shows. Check
// boxes and radio buttons show theirs otherwise, and group boxes are no buttons at all.
bool isPushButton(const DialogItemTemplate& item)
{
    const DWORD type = item.style & kButtonTypeMask;
    return isButtonClass(item.windowClass) && (type == kPushButton || type == kDefPushButton);
}

}  // namespace

void DialogOrigins::commandStarting(const CustomCommand& command)
{
    commandRunning_ = true;
    runningLabel_ = command.label;
}

void DialogOrigins::commandDone(const CustomCommand& /*command*/)
{
    commandRunning_ = false;
    for (Origin& o : origins_) {
        // Only open dialogs not yet settled take a snapshot, so a dialog from an earlier command
        // keeps the captions from its own command's return.
        if (o.settled || !dialogs_.isOpen(o.dialog))
            continue;
        for (auto& [id, caption] : o.buttons)
            caption = dialogs_.controlText(o.dialog, id);
        o.settled = true;
    }
}

void DialogOrigins::forgetClosed()
{
    std::erase_if(origins_, [&](const Origin& o) { return !dialogs_.isOpen(o.dialog); });
}

void DialogOrigins::opened(HWND dialog, const DialogTemplate& tpl)
{
    // Dialogs opened outside a command, or already recorded because the host found them open
    // again, are not added a second time.
    if (!commandRunning_ || std::any_of(origins_.begin(), origins_.end(), [&](const Origin& o) { return o.dialog == dialog; }))
        return;
    Origin o;
    o.dialog = dialog;
    o.command = runningLabel_;
    for (const DialogItemTemplate& item : tpl.items) {
        if (isPushButton(item))
            o.buttons.emplace_back(static_cast<int>(item.id), std::string());
    }
    origins_.push_back(std::move(o));
}

std::vector<DialogRestore> DialogOrigins::restoring() const
{
    std::vector<DialogRestore> out;
    for (HWND dialog : dialogs_.openDialogs()) {
        const auto o = std::find_if(origins_.begin(), origins_.end(), [&](const Origin& x) { return x.dialog == dialog; });
        // Dialogs with no recorded origin, or whose command has not returned yet, give nothing to
        // restore.
        if (o == origins_.end() || !o->settled)
            continue;
        DialogRestore& r = out.emplace_back();
        r.command = o->command;
        for (const auto& [id, caption] : o->buttons) {
            if (dialogs_.controlText(dialog, id) != caption)
                r.clicks.push_back(id);
        }
    }
    return out;
}

}  // namespace sim
