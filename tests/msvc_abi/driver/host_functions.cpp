// The host's free functions in the fake host, exported under their decorated names: the
// vessel list, camera, mesh materials, cockpit links, custom command, dialogs, debug line,
// and the host's side of the support code (InitLib, Date2Int). Each logs its call (self
// null, arguments in the Call fields noted per function).

#include "fake_host.h"

#include "runtime.h"

// p[0]: handle, p[1]: the interface returned.
VESSEL* oapiGetVesselInterface(OBJHANDLE vessel)
{
    Call& c = logCall(Op::GetVesselInterface, nullptr);
    c.p[0] = vessel;
    fake::Vessel* v = fake::known(vessel);
    VESSEL* iface = v ? v->iface : nullptr;
    c.p[1] = iface;
    return iface;
}

DWORD oapiGetVesselCount()
{
    logCall(Op::GetVesselCount, nullptr);
    return static_cast<DWORD>(fake::listed());
}

OBJHANDLE oapiGetVesselByIndex(int index)
{
    logCall(Op::GetVesselByIndex, nullptr).n[0] = index;
    return fake::listed(index);
}

void oapiCameraGlobalPos(VECTOR3* pos)
{
    logCall(Op::CameraGlobalPos, nullptr);
    *pos = fake::camera();
}

// p[0]: mesh, n[0]: index, p[1]: the material returned.
MATERIAL* oapiMeshMaterial(MESHHANDLE mesh, DWORD index)
{
    Call& c = logCall(Op::MeshMaterial, nullptr);
    c.p[0] = mesh, c.n[0] = index;
    MATERIAL* m = nullptr;
    for (int i = 0; i < fake::kVessels; ++i) {
        for (auto& vm : fake::vessel(i).visualMesh) {
            if (mesh == &vm && index < static_cast<DWORD>(fake::kMaterials))
                m = &vm.material[index];
        }
    }
    c.p[1] = m;
    return m;
}

void oapiVCSetNeighbours(int left, int right, int top, int bottom)
{
    Call& c = logCall(Op::VCSetNeighbours, nullptr);
    c.n[0] = left, c.n[1] = right, c.n[2] = top, c.n[3] = bottom;
}

// text: label; p[0]: function, p[1]: context; n[0]: the id returned.
DWORD oapiRegisterCustomCmd(char* label, char* description, void (*func)(void* context), void* context)
{
    Call& c = logCall(Op::RegisterCustomCmd, nullptr);
    rt::copy(c.text, label, sizeof c.text);
    c.p[0] = reinterpret_cast<const void*>(func), c.p[1] = context;
    fake::Command& cmd = fake::command();
    rt::copy(cmd.label, label, sizeof cmd.label);
    rt::copy(cmd.description, description, sizeof cmd.description);
    cmd.func = func, cmd.context = context, cmd.registered = true;
    cmd.id = 0x4711;  // any id; the plug-in must hand back exactly this one
    c.n[0] = cmd.id;
    return cmd.id;
}

// n[0]: id.
bool oapiUnregisterCustomCmd(int cmdId)
{
    logCall(Op::UnregisterCustomCmd, nullptr).n[0] = cmdId;
    fake::Command& cmd = fake::command();
    if (!cmd.registered || static_cast<DWORD>(cmdId) != cmd.id)
        return false;
    cmd.registered = false;
    return true;
}

// p[0]: instance, p[1]: proc, p[2]: context, p[3]: the window returned; n[0]: resource,
// n[1]: flags. The dialog is made from the module's resources, hidden (its template has no
// WS_VISIBLE), as the host would make it.
HWND oapiOpenDialogEx(HINSTANCE instance, int resourceId, DLGPROC proc, DWORD flags, void* context)
{
    Call& c = logCall(Op::OpenDialogEx, nullptr);
    c.p[0] = instance, c.p[1] = reinterpret_cast<const void*>(proc), c.p[2] = context;
    c.n[0] = resourceId, c.n[1] = flags;
    fake::Dialog& open = fake::dialog();
    if (open.window)
        return open.window;
    open = {instance, resourceId, proc, nullptr};
    open.window = CreateDialogParamA(instance, intResource(resourceId), nullptr, proc, reinterpret_cast<LPARAM>(context));
    c.p[3] = open.window;
    return open.window;
}

// p[0]: instance; n[0]: resource.
HWND oapiFindDialog(HINSTANCE instance, int resourceId)
{
    Call& c = logCall(Op::FindDialog, nullptr);
    c.p[0] = instance, c.n[0] = resourceId;
    const fake::Dialog& open = fake::dialog();
    return instance == open.instance && resourceId == open.resource ? open.window : nullptr;
}

// p[0]: window.
void oapiCloseDialog(HWND dialog)
{
    logCall(Op::CloseDialog, nullptr).p[0] = dialog;
    if (dialog && dialog == fake::dialog().window) {
        DestroyWindow(dialog);
        fake::dialog() = {};
    }
}

// p[0]: window; n[0]: message.
INT_PTR oapiDefDialogProc(HWND dialog, UINT message, WPARAM, LPARAM)
{
    Call& c = logCall(Op::DefDialogProc, nullptr);
    c.p[0] = dialog, c.n[0] = message;
    return 0;
}

char* oapiDebugString()
{
    logCall(Op::DebugString, nullptr);
    return fake::debugLine();
}

// What the host does with a module's support code: reads its version and calls its
// InitModule (or opcDLLInit). p[0]: module, p[1]: the init function found; n[0]: version,
// n[1]: GetModuleVersion found.
void InitLib(HINSTANCE module)
{
    Call& c = logCall(Op::InitLib, nullptr);
    c.p[0] = module;
    if (auto version = reinterpret_cast<VersionFn>(GetProcAddress(module, "GetModuleVersion"))) {
        c.n[1] = 1;
        c.n[0] = version();
    }
    FARPROC init = GetProcAddress(module, "InitModule");
    if (!init)
        init = GetProcAddress(module, "opcDLLInit");
    c.p[1] = reinterpret_cast<const void*>(init);
    if (init)
        reinterpret_cast<ModuleFn>(init)(module);
}

// "Mmm dd yyyy" as yymmdd; 0 when the text is not such a date. text: the date; n[0]: result.
int Date2Int(char* date)
{
    Call& c = logCall(Op::Date2Int, nullptr);
    rt::copy(c.text, date, sizeof c.text);
    static const char months[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    int month = 0;
    for (int m = 0; m < 12 && date; ++m) {
        if (date[0] == months[3 * m] && date[1] == months[3 * m + 1] && date[2] == months[3 * m + 2])
            month = m + 1;
    }
    if (!month || rt::length(date) != 11)
        return 0;
    auto digit = [&](int i) { return date[i] == ' ' ? 0 : date[i] - '0'; };
    const int day = digit(4) * 10 + digit(5);
    const int year = digit(9) * 10 + digit(10);
    return static_cast<int>(c.n[0] = year * 10000 + month * 100 + day);
}
