// The self-test module (probe/abi_probe.cpp): every value it sends and every answer it
// reports is known here, so these checks exercise the driver's own exports, slot calls,
// record layouts and support-code path against a GCC-built module.

#include "checks.h"
#include "modules.h"
#include "payload_geometry.h"
#include "slots.h"
#include "vec.h"

namespace {

// Only its address matters: it is handed to slot 0 as the file handle, so the probe gets a pointer
// no other code uses.
char fileToken;

// The probe's clbkSetClassCaps: host calls in order with their double arguments.
struct Step {
    Op op;
    // Only the first `doubles` entries of `d` are compared, so a step with 0 is checked by its
    // operation alone.
    int doubles;
    double d[8];
};
// The order here is the order the calls must arrive in; checkClassCaps also reads handles from
// fixed positions in this list (5, 7, 8, 10, 11), so inserting or moving a step means updating
// those indices.
const Step kClassCaps[] = {
    {Op::SetSize, 1, {2.5}},
    {Op::SetEmptyMass, 1, {1500}},
    {Op::SetPMI, 3, {1, 2, 3}},
    {Op::SetClipRadius, 1, {4.5}},
    {Op::SetVisibilityLimit, 2, {0.01, 0.02}},
    {Op::CreatePropellantResource, 3, {100, 50, 0.9}},
    {Op::SetDefaultPropellantResource, 0, {}},
    {Op::CreateThruster, 8, {0, 0, -1, 0, 0, 1, 2e5, 3000}},
    {Op::CreateThrusterGroup, 0, {}},
    {Op::CreateDock, 6, {1, 2, 3, 0, 1, 0}},
    {Op::AddMesh, 3, {4, 5, 6}},
    {Op::SetMeshVisibilityMode, 0, {}},
    {Op::AddBeacon, 0, {}},
    {Op::SetCameraOffset, 3, {0.1, 0.2, 0.3}},
    {Op::SetCameraDefaultDirection, 3, {0, 0, 1}},
    {Op::SetCameraDefaultDirectionTilt, 4, {0, 1, 0, 0.25}},
    {Op::SetCameraRotationRange, 4, {1, 2, 3, 4}},
    {Op::ShiftCG, 3, {0.5, 0, 0}},
};
// Eighteen entries, the count the check's message names.
constexpr int kSteps = sizeof kClassCaps / sizeof kClassCaps[0];

// Reinterprets a 64-bit integer record field as a double, bit for bit; CreateThruster's trailing
// doubles are read from the call's integer fields `n`, not from `d`.
double bitsToDouble(long long bits)
{
    double d;
    __builtin_memcpy(&d, &bits, sizeof d);
    return d;
}

void checkClassCaps(void* object, const fake::Vessel& v)
{
    // Everything the probe asks of the host during slot 0 is counted from this mark.
    const int since = calls::mark();
    slots::call<void, FILEHANDLE>(object, 0, &fileToken);
    // An extra or missing call fails the whole order check before any element is compared.
    bool inOrder = calls::total(since) == kSteps;
    for (int i = 0; inOrder && i < kSteps; ++i) {
        const Call& c = calls::at(since + i);
        inOrder = c.op == kClassCaps[i].op;
        for (int k = 0; k < kClassCaps[i].doubles; ++k)
            inOrder = inOrder && c.d[k] == kClassCaps[i].d[k];
    }
    chk::that("slot 0: eighteen host calls in order with their values", inOrder && modules::noDefaultSince(since));
    // The positional reads below are only meaningful once every call matched its table row.
    if (!inOrder)
        return;
    const Call& tank = calls::at(since + 5);
    const Call& thruster = calls::at(since + 7);
    const Call& group = calls::at(since + 8);
    const Call& mesh = calls::at(since + 10);
    const Call& mode = calls::at(since + 11);
    // Each handle a host call returned must come back as the argument of the next: the default
    // tank and the thruster use the tank's handle, and the group gets the thruster's handle with
    // counts 1 and 0.
    chk::that("handles travel back: default tank, thruster on the tank, group of the thruster",
              calls::at(since + 6).p[0] == tank.p[0] && thruster.p[0] == tank.p[0] && group.p[0] == thruster.p[1] &&
                  group.n[0] == 1 && group.n[1] == 0);
    chk::that("CreateThruster's last doubles (isp 2500 at 90000 Pa), AddMesh's name, visibility mode 3",
              bitsToDouble(thruster.n[0]) == 2500 && bitsToDouble(thruster.n[1]) == 9e4 &&
                  rt::same(mesh.text, "probe-mesh") && mesh.n[1] && mode.n[0] == 0 && mode.n[1] == 3);
    // Null unless exactly one beacon was registered, which fails the check below instead of
    // reading a wrong record.
    const BEACONLIGHTSPEC* b = v.beacons == 1 ? v.beacon[0] : nullptr;
    // Tolerance 0 makes every vector comparison exact.
    chk::that("the beacon record read at the MSVC offsets: shape, pos, col, size ... tofs, active",
              b && b->shape == 1 && b->pos && chk::close(*b->pos, vec(1.5, -2.5, 3.5), 0) && b->col &&
                  chk::close(*b->col, vec(0.25, 0.5, 0.75), 0) && b->size == 0.3 && b->falloff == 0.4 &&
                  b->period == 0.5 && b->duration == 0.6 && b->tofs == 0.7 && b->active);
}

void checkPreStep(HMODULE module, void* object, fake::Vessel& v)
{
    // The vessel state is set before the slot call because the probe copies what it reads into the
    // array that probeSeen returns.
    payload::placeVessel(v);
    v.rpos = vec(7e6, -1e5, 2e5);
    v.rvel = vec(30, 7600, -50);
    v.dock[0].docked = true;
    v.playback = true;
    fake::camera() = vec(1, 2, 3);
    const int since = calls::mark();
    slots::call<void, double, double, double>(object, 6, 12.5, 0.25, 51545.25);
    const auto seenFn = reinterpret_cast<const double*(__cdecl*)()>(GetProcAddress(module, "probeSeen"));
    if (!chk::that("slot 6 is the probe's own; it exports probeSeen", seenFn && modules::noDefaultSince(since)))
        return;
    const double* seen = seenFn();
    const VECTOR3 mapped = payload::toGlobal(v, vec(1, 0, 0));
    // Twenty-four values in the order the probe stores them; Local2Global's expectation is
    // computed with the same geometry helper, so exact equality holds.
    const double want[24] = {12.5,     0.25,     51545.25, v.rpos.x, v.rpos.y, v.rpos.z, v.rvel.x, v.rvel.y,
                             v.rvel.z, 0.5,      -0.25,    1200,     mapped.x, mapped.y, mapped.z, 2,
                             1,        1,        1,        1,        50,       6,        1,        1.5};
    struct Row {
        const char* what;
        int first, count;
    };
    static const Row rows[] = {
        {"the time step's arguments reach the probe", 0, 3},
        {"GetStatusEx: position at the MSVC offset", 3, 3},
        {"GetStatusEx: velocity at the MSVC offset", 6, 3},
        {"GetSuperstructureCG", 9, 3},
        {"Local2Global", 12, 3},
        {"GetDockHandle and GetDockParams", 15, 3},
        {"DockingStatus, Playback (bool), GetFuelMass (double)", 18, 3},
        {"oapiCameraGlobalPos, oapiGetVesselInterface (the probe's own VESSEL*), vessel count and list", 21, 3},
    };
    // Each row compares its own three values, so a failure names which host call returned the
    // wrong value.
    for (const Row& r : rows) {
        bool same = true;
        for (int i = r.first; i < r.first + r.count; ++i)
            same = same && seen[i] == want[i];
        chk::that(r.what, same);
    }
    const Call& status = calls::get(Op::GetStatusEx, 0, since);
    chk::that("GetStatusEx got a version-2 record with flag 0", status.n[0] == 2 && status.n[1] == 0);

    using DoubleMember = double(THISCALL*)(void*);
    // The member is looked up by its Itanium-mangled name, as GCC exports it, and is called as a
    // thiscall on the probe's object.
    const auto speed = reinterpret_cast<DoubleMember>(GetProcAddress(module, "_ZN8AbiProbe5speedEv"));
    chk::that("an exported thiscall member returns a double (speed from the status record)",
              speed && chk::close(speed(object), norm(v.rvel), 1e-9 * norm(v.rvel)));
    // Playback is cleared so later checks on this vessel see it off again.
    v.playback = false;
}

void checkAnswers(void* object)
{
    // Static and writable; `keys` starts zero-filled, and the buffers outlive the slot calls.
    static char eventType[] = "TYPE", eventText[] = "EVENT", keys[256];
    VECTOR3 point = vec(0, 0, 0);
    struct Row {
        const char* what;
        int slot;
        long long want;
    };
    static const Row rows[] = {
        {"slot 8: doubles and strings arrive, true comes back", 8, 1},
        {"slot 20: key 0x2a down gives 0x2b", 20, 0x2b},
        {"slot 20: key 0x2a up gives -1 (a false bool arrives false)", 20, -1},
        {"slot 25: station 3 gives true", 25, 1},
        {"slot 25: station 7 gives false", 25, 0},
        {"slot 26: a VECTOR3& written through (z = 12), true", 26, 1},
    };
    // Row i and switch case i must describe the same call; the six rows and the six cases are
    // matched by position.
    for (int i = 0; i < 6; ++i) {
        const Row& r = rows[i];
        const int since = calls::mark();
        // A long long holds both the bool and the int answers for one comparison with `want`.
        long long got = 0;
        switch (i) {
        case 0: got = slots::call<bool, double, double, const char*, const char*>(object, 8, 10.5, 20.5, eventType, eventText); break;
        case 1: got = slots::call<int, DWORD, bool, char*>(object, 20, 0x2aul, true, keys); break;
        case 2: got = slots::call<int, DWORD, bool, char*>(object, 20, 0x2aul, false, keys); break;
        case 3: got = slots::call<bool, int>(object, 25, 3); break;
        case 4: got = slots::call<bool, int>(object, 25, 7); break;
        // Slot 26 passes only if it returns true and also wrote z = 12 through the reference.
        default: got = slots::call<bool, int, int, VECTOR3&>(object, 26, 1, 2, point) && point.z == 12; break;
        }
        chk::that(r.what, got == r.want && modules::noDefaultSince(since));
    }
}

}  // namespace

void checkProbe(const char* dir)
{
    chk::topic("AbiProbe");
    // Vessel 0 is reset as the only vessel in the host's list, so the probe's vessel-count and
    // list reads see just itself.
    fake::Vessel& v = fake::vessel(0);
    fake::resetVessel(v, "Probe-1", "AbiProbe");
    fake::Vessel* const list[] = {&v};
    fake::setVesselList(list, 1);

    const int since = calls::mark();
    const HMODULE module = modules::load(modules::path(dir, "AbiProbe.dll"));
    if (!module)
        return;
    const fake::Command& cmd = fake::command();
    chk::that("InitModule, through InitLib, registers \"Probe command\" with a context",
              calls::count(Op::RegisterCustomCmd, since) == 1 && rt::same(cmd.label, "Probe command") && cmd.context);
    // The checks run in this order: class caps, then the time step, then the answers, all on the
    // same object from slots::objectOf.
    if (VESSEL* iface = modules::create(module, v, 1)) {
        void* object = slots::objectOf(iface);
        checkClassCaps(object, v);
        checkPreStep(module, object, v);
        checkAnswers(object);
        // The slots the probe overrides and that the checks above exercise; the count passed
        // alongside must match the array's length.
        static const int own[] = {0, 6, 8, 20, 25, 26};
        modules::checkDefaults(object, own, 6);
        if (cmd.func)
            cmd.func(cmd.context);
        chk::equal("the command (cdecl, one pointer) got its context and wrote the debug line", fake::debugLine(),
                   "probe command with a context");
        modules::destroy(module, iface);
    }
    // Marked just before unloading, so only the calls made by ExitModule are counted.
    const int unload = calls::mark();
    FreeLibrary(module);
    chk::that("FreeLibrary reaches ExitModule, which unregisters the command's id",
              calls::count(Op::UnregisterCustomCmd, unload) == 1 &&
                  calls::get(Op::UnregisterCustomCmd, 0, unload).n[0] == 0x4711 && !cmd.registered);
    // The list points at this function's local array, so it is emptied before returning.
    fake::setVesselList(list, 0);
}
