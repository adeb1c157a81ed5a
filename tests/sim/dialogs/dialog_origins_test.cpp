// What a saved scenario writes to bring the open dialogs back: the command that opened
// each, then a click on each push button whose caption has changed since.

#include <functional>

#include <gtest/gtest.h>

#include "sim/core/host.h"
#include "tests/support/host_text.h"
#include "tests/support/test_tree.h"

namespace {

// Answers every message with 1 and does nothing else; these tests watch captions and origins, not
// the procedure.
INT_PTR CALLBACK quietProc(HWND, UINT, WPARAM, LPARAM)
{
    return 1;
}

sim::DialogItemTemplate item(DWORD id, WORD cls, DWORD style, std::u16string text)
{
    sim::DialogItemTemplate i;
    i.id = id;
    i.windowClass = {cls, {}};
    i.style = style;
    i.text.name = std::move(text);
    return i;
}

// A default push button (1), a push button (2), a check box (3), a group box (4) and a
// static text (5).
sim::DialogTemplate sampleTemplate()
{
    sim::DialogTemplate t;
    t.title = u"Sample";
    // 0x80 and 0x82 are the predefined button and static classes; a button's kind comes from the
    // low bits of its style (0 push, 1 default push, 3 check box, 7 group box).
    t.items = {
        item(1, 0x80, 0x50010001, u"Arm"),   item(2, 0x80, 0x50010000, u"Mode A"),
        item(3, 0x80, 0x50010003, u"Check"), item(4, 0x80, 0x50000007, u"Group"),
        item(5, 0x82, 0x50000000, u"-"),
    };
    return t;
}

// A host with two commands, "Open 7" and "Open 8", each opening its dialog as
// oapiOpenDialogEx does (the host's dialogs, then the origins told); "Open 8" also sets
// button 2's caption before it returns.
class Rig {
public:
    Rig()
    {
        // The commands are registered with a null context, so the static callbacks reach the rig
        // through current; only one Rig may be alive at a time.
        current = this;
        oapiRegisterCustomCmd(testing_support::hostText("Open 7"), testing_support::hostText(""), openSeven, nullptr);
        oapiRegisterCustomCmd(testing_support::hostText("Open 8"), testing_support::hostText(""), openEight, nullptr);
    }
    ~Rig() { current = nullptr; }

    HWND open(int resourceId)
    {
        const sim::DialogTemplate tpl = sampleTemplate();
        // The origins hear of the dialog only after it is open; the case that closes a dialog and
        // reopens it outside any command expects nothing restored.
        host.dialogOrigins().forgetClosed();
        HWND h = host.dialogs().open(module, resourceId, tpl, quietProc, 0, nullptr);
        host.dialogOrigins().opened(h, tpl);
        return h;
    }
    void pick(const char* label) { EXPECT_TRUE(host.customCommands().pick(label)); }
    void setText(int resourceId, int id, const char* text)
    {
        // Uses the same window calls a module would, on the control found through the dialog's
        // (module, resource id).
        SetWindowTextA(GetDlgItem(host.dialogs().find(module, resourceId), id), text);
    }
    // Each dialog's command, then its clicks, as a saved scenario's actions read.
    std::vector<std::string> restoring()
    {
        // Flattens each restore entry into its command line followed by its clicks, so a case
        // compares one list.
        std::vector<std::string> out;
        for (const sim::DialogRestore& r : host.dialogOrigins().restoring()) {
            out.push_back("command " + r.command);
            for (int id : r.clicks)
                out.push_back("click " + std::to_string(id));
        }
        return out;
    }

    testing_support::ScratchTree tree;
    sim::Host host{tree.path()};
    int moduleTag = 0;
    HINSTANCE module = reinterpret_cast<HINSTANCE>(&moduleTag);  // stands for a plug-in's instance handle

private:
    static void openSeven(void*) { current->open(7); }
    static void openEight(void*)
    {
        current->open(8);
        // Runs after open returns but still inside the command, so "Mode B" counts as button 2's
        // starting caption and gives no click on its own.
        current->setText(8, 2, "Mode B");
    }
    // Set by the constructor and cleared by the destructor, so a callback never sees a rig that
    // has gone.
    static inline Rig* current = nullptr;
};

}  // namespace

TEST(DialogOrigins, CommandThenAClickForEachPushButtonWhoseCaptionChanged)
{
    using Strings = std::vector<std::string>;
    const struct {
        const char* what;
        // Runs against a fresh Rig; expected lists the restoring() lines in order.
        std::function<void(Rig&)> script;
        Strings expected;
    } cases[] = {
        {"opened, nothing changed", [](Rig& r) { r.pick("Open 7"); }, {"command Open 7"}},
        {"the default button's caption changed",
         [](Rig& r) {
             r.pick("Open 7");
             r.setText(7, 1, "Disarm");
         },
         {"command Open 7", "click 1"}},
        {"both push buttons changed; check box, group box and static text too",
         [](Rig& r) {
             r.pick("Open 7");
             // Only push buttons 1 and 2 give clicks; the changed check box, group box and static
             // give none.
             for (int id : {1, 2, 3, 4, 5})
                 r.setText(7, id, "changed");
         },
         {"command Open 7", "click 1", "click 2"}},
        {"changed and changed back",
         [](Rig& r) {
             r.pick("Open 7");
             r.setText(7, 1, "Disarm");
             // Back at the starting caption "Arm", no click is written: the current caption is
             // compared with the start, not whether it ever changed.
             r.setText(7, 1, "Arm");
         },
         {"command Open 7"}},
        {"a caption the command itself set is where the dialog starts", [](Rig& r) { r.pick("Open 8"); },
         {"command Open 8"}},
        {"changed from the caption the command set",
         [](Rig& r) {
             r.pick("Open 8");
             r.setText(8, 2, "Mode A");
         },
         {"command Open 8", "click 2"}},
        {"opened outside any command", [](Rig& r) { r.open(7); }, {}},
        {"opened by a command, then closed",
         [](Rig& r) {
             r.pick("Open 7");
             r.setText(7, 1, "Disarm");
             // A closed dialog is left out of the restore even though its caption changed.
             r.host.dialogs().close(r.host.dialogs().find(r.module, 7));
         },
         {}},
        {"closed, then opened outside any command",
         [](Rig& r) {
             r.pick("Open 7");
             r.host.dialogs().close(r.host.dialogs().find(r.module, 7));
             // Without a command behind this opening there is no command to write.
             r.open(7);
         },
         {}},
        {"two dialogs, in the order they opened",
         [](Rig& r) {
             r.pick("Open 7");
             r.pick("Open 8");
             // Changing dialog 7 after dialog 8 opened still files click 2 under "Open 7": entries
             // follow the order of opening.
             r.setText(7, 2, "Mode B");
         },
         {"command Open 7", "click 2", "command Open 8"}},
        {"the command run again while its dialog is open: the first opening counts",
         [](Rig& r) {
             r.pick("Open 7");
             r.setText(7, 1, "Disarm");
             // The dialog is already open, so this run leaves the first origin and its click in
             // place.
             r.pick("Open 7");
         },
         {"command Open 7", "click 1"}},
    };
    for (const auto& c : cases) {
        // A fresh Rig per case, since current points at one rig and each host registers its own
        // commands.
        Rig rig;
        c.script(rig);
        EXPECT_EQ(rig.restoring(), c.expected) << c.what;
    }
}
