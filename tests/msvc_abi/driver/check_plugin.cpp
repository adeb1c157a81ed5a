// The payload release plug-in: loading it runs its support code (InitLib, InitModule); its
// command finds the tether vessel and opens its dialog; its time step reads the payload
// angle through the tether module's exported members and fires the armed release;
// unloading reaches ExitModule.

#include "checks.h"
#include "modules.h"
#include "payload_geometry.h"
#include "slots.h"

namespace {

constexpr double kMjd = 51544.5;

// The text of control `id` of the open dialog.
const char* controlText(HWND dialog, int id)
{
    static char text[128];
    text[0] = 0;
    if (HWND control = dialog ? GetDlgItem(dialog, id) : nullptr)
        GetWindowTextA(control, text, sizeof text);
    return text;
}

// The angle as the plug-in writes it: degrees with two decimals and the degree sign
// (one byte, 0xB0, in the Windows-1252 code page).
const char* angleText(double radians)
{
    static rt::Text text;
    text = rt::Text{};
    text.fixed2(radians * 180 / 3.14159265358979) << static_cast<char>(0xB0);
    return text.str();
}

// A dialog procedure called as the dialog manager calls it (__stdcall on 32-bit).
INT_PTR dialogCall(HWND window, int control)
{
    UINT_PTR before, after;
    READ_SP(before);
    const INT_PTR result = fake::dialog().proc(window, WM_COMMAND, static_cast<WPARAM>(control), 0);
    READ_SP(after);
    if (before != after) {
        ++slots::stackImbalances;
        RESTORE_SP(before);
    }
    return result;
}

void checkCommand(HMODULE plugin, fake::Vessel* const* list)
{
    fake::Command& cmd = fake::command();
    // Without a tether vessel in the list.
    fake::setVesselList(list, 2);
    int since = calls::mark();
    cmd.func(cmd.context);
    chk::that("the command without a Veskar vessel: \"Veskar-class vessel not found!\", dialog closed again",
              rt::same(fake::debugLine(), "Veskar-class vessel not found!") &&
                  calls::count(Op::OpenDialogEx, since) == 1 && calls::count(Op::CloseDialog, since) == 1 &&
                  !fake::dialog().window);

    fake::setVesselList(list, 3);
    since = calls::mark();
    cmd.func(cmd.context);
    const Call& open = calls::get(Op::OpenDialogEx, 0, since);
    chk::that("the command opens its dialog 102 (flag 2, caption close button) from its own resources",
              calls::count(Op::OpenDialogEx, since) == 1 && open.p[0] == plugin && open.n[0] == 102 && open.n[1] == 2 &&
                  open.p[1] && fake::dialog().window);
    chk::equal("the command takes the vessel of class exactly \"Veskar\", third in the list: group box caption",
               controlText(fake::dialog().window, 1004), "Tether: Veskar-1");
}

void checkRelease(PreStepFn preStep, fake::Vessel& tether)
{
    const HWND window = fake::dialog().window;
    tether.dock[payload::kPort].docked = true;
    payload::aimAngle(tether, 1, 0.02);
    INT_PTR handled = dialogCall(window, 1);
    chk::that("WM_COMMAND 1 with a payload docked arms the release: 1, button \"Disarm Payload Release\"",
              handled == 1 && rt::same(controlText(window, 1), "Disarm Payload Release"));

    // A first step at a small positive angle: shown at once, no release.
    int since = calls::mark();
    preStep(1.0, 0.1, kMjd);
    const double first = payload::expectedAngle(tether);
    rt::Text what;
    what << "opcPreStep: the angle through the tether's members, shown at once, no release: ";
    what.fixed2(first * 180 / 3.14159265358979) << " deg";
    chk::that(what.str(), rt::same(controlText(window, 1005), angleText(first)) && calls::count(Op::Undock, since) == 0);

    // The angle falls towards zero fast enough to cross it within the next step: release.
    payload::aimAngle(tether, 1, 0.005);
    since = calls::mark();
    preStep(1.1, 0.1, kMjd);
    const Call& undock = calls::get(Op::Undock, 0, since);
    chk::that("opcPreStep: the angle about to cross zero fires the armed release, Undock(4) once, \"Arm Payload Release\"",
              calls::count(Op::Undock, since) == 1 && undock.n[0] == 4 && !tether.dock[payload::kPort].docked &&
                  rt::same(controlText(window, 1), "Arm Payload Release"));

    since = calls::mark();
    preStep(1.2, 0.1, kMjd);
    chk::that("opcPreStep without a payload: angle text \"-xxx.xx\", no release",
              rt::same(controlText(window, 1005), "-xxx.xx") && calls::count(Op::Undock, since) == 0);

    since = calls::mark();
    handled = dialogCall(window, 2);
    chk::that("WM_COMMAND 2 (cancel) closes the dialog through oapiCloseDialog",
              handled == 1 && calls::count(Op::CloseDialog, since) == 1 &&
                  calls::get(Op::CloseDialog, 0, since).p[0] == window && !IsWindow(window));
}

}  // namespace

void checkPlugin(const char* dir, VESSEL* tetherIface)
{
    chk::topic("VeskarPayloadRelease");
    // Ahead of the tether in the host's list: a vessel of class "veskar" (case differs) and
    // one without a class, both the host's own VESSEL2 objects.
    fake::Vessel& tether = fake::vessel(0);
    fake::Vessel& other = fake::vessel(2);
    fake::Vessel& anonymous = fake::vessel(3);
    fake::resetVessel(other, "Payload-1", "veskar");
    fake::resetVessel(anonymous, "Anon-2", nullptr);
    VESSEL2 otherObject(&other, 1), anonymousObject(&anonymous, 1);
    other.iface = &otherObject;
    anonymous.iface = &anonymousObject;
    fake::Vessel* const list[] = {&other, &anonymous, &tether};
    fake::setVesselList(list, tetherIface ? 3 : 2);

    const int since = calls::mark();
    const HMODULE plugin = modules::load(modules::path(dir, "Modules\\Plugin\\VeskarPayloadRelease.dll"));
    if (!plugin)
        return;
    const fake::Command& cmd = fake::command();
    chk::that("InitModule, through InitLib, registers \"Veskar Payload Release\" with its description, no context",
              calls::count(Op::RegisterCustomCmd, since) == 1 && rt::same(cmd.label, "Veskar Payload Release") &&
                  rt::same(cmd.description, "Opens the Veskar Payload Release dialog") && cmd.func && !cmd.context);
    const auto preStep = reinterpret_cast<PreStepFn>(GetProcAddress(plugin, "opcPreStep"));
    if (chk::that("exports opcPreStep", preStep != nullptr)) {
        const int before = calls::mark();
        preStep(0.0, 0.1, kMjd);
        const Call& find = calls::get(Op::FindDialog, 0, before);
        chk::that("opcPreStep with the dialog closed: one oapiFindDialog(module, 102), nothing else",
                  calls::total(before) == 1 && find.op == Op::FindDialog && find.p[0] == plugin && find.n[0] == 102);
    }
    if (cmd.func && tetherIface) {
        checkCommand(plugin, list);
        if (fake::dialog().window && preStep)
            checkRelease(preStep, tether);
    }

    const int unload = calls::mark();
    FreeLibrary(plugin);
    const Call& unregister = calls::get(Op::UnregisterCustomCmd, 0, unload);
    chk::that("FreeLibrary reaches ExitModule (library entry point), which unregisters the command's id",
              calls::count(Op::UnregisterCustomCmd, unload) == 1 && unregister.n[0] == 0x4711 && !cmd.registered);
    if (fake::dialog().window)
        oapiCloseDialog(fake::dialog().window);
    fake::setVesselList(list, 0);
}
