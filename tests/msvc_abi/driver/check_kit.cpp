// Another add-on's module, TetherWatch.dll (client/tether_watch.cpp), built in the MSVC ABI
// against the kit alone and loaded beside Veskar.dll: it finds the tether in the host's
// list, and its calls of the three payload members, under the host's compiler's names,
// reach the tether's code with the tether's object and give the tether's answers.

#include "checks.h"
#include "modules.h"
#include "payload_geometry.h"
#include "slots.h"

namespace {

constexpr UINT kOtherPort = 2;  // a port with something docked that no payload call may touch

using ReadFn = int(__cdecl*)(double* angle);
using ReleaseFn = int(__cdecl*)();

// Calls into the module, counting a moved stack pointer (32-bit) as the slots do.
template <class R, class Fn, class... A>
R balanced(Fn fn, A... args)
{
    UINT_PTR before, after;
    READ_SP(before);
    if constexpr (__is_same(R, void)) {
        fn(args...);
        READ_SP(after);
        if (before != after) {
            ++slots::stackImbalances;
            RESTORE_SP(before);
        }
    } else {
        const R result = fn(args...);
        READ_SP(after);
        if (before != after) {
            ++slots::stackImbalances;
            RESTORE_SP(before);
        }
        return result;
    }
}

struct Module {
    ReadFn read;
    ReleaseFn release;
    PreStepFn preStep;
};

// Whether every member call since `since` but the class-name lookups of the search was made
// on the tether's VESSEL*: the payload members reached the host with the tether's object.
bool onTether(const VESSEL* tether, int since)
{
    for (int i = since; i < calls::mark(); ++i) {
        const Call& c = calls::at(i);
        if (c.self && c.self != tether && c.op != Op::GetClassName)
            return false;
    }
    return true;
}

void checkWithoutPayload(const Module& m, fake::Vessel& tether)
{
    tether.dock[payload::kPort].docked = false;
    tether.dock[kOtherPort].docked = true;
    double angle = -7;
    int since = calls::mark();
    const int read = balanced<int>(m.read, &angle);
    chk::that("no payload: the first vessel of class exactly \"Veskar\" found, hasPayload false through "
              "DockingStatus(4) on its VESSEL*, no angle read",
              read == 0 && calls::count(Op::DockingStatus, since) == 1 &&
                  calls::get(Op::DockingStatus, 0, since).n[0] == 4 && calls::count(Op::GetStatusEx, since) == 0 &&
                  onTether(tether.iface, since) && angle == -7);

    since = calls::mark();
    const int released = balanced<int>(m.release);
    const Call& undock = calls::get(Op::Undock, 0, since);
    chk::that("no payload: releasePayload unchecked is Undock(4, null) once, false; it releases nothing, "
              "port 2's vessel stays",
              released == 0 && calls::count(Op::Undock, since) == 1 && undock.n[0] == 4 && !undock.p[0] &&
                  onTether(tether.iface, since) && tether.dock[kOtherPort].docked &&
                  !tether.dock[payload::kPort].docked);
}

void checkAngles(const Module& m, fake::Vessel& tether)
{
    tether.dock[payload::kPort].docked = true;
    struct Aim {
        double c, s;
    };
    static const Aim aims[] = {{1, 0.25}, {1, -0.6}, {-1, 0.3}};
    for (const Aim& a : aims) {
        payload::aimAngle(tether, a.c, a.s);
        double angle = 0;
        const int since = calls::mark();
        const int read = balanced<int>(m.read, &angle);
        const double want = payload::expectedAngle(tether);
        rt::Text what;
        what << "a payload docked: hasPayload true, getPayloadVVAngle " << want << " rad as the geometry gives";
        chk::that(what.str(), read == 1 && chk::close(angle, want, 1e-9) && onTether(tether.iface, since) &&
                                  calls::count(Op::GetStatusEx, since) == 1);
    }
}

// The manual's example: the payload goes as its angle falls through zero, once.
void checkExample(const Module& m, fake::Vessel& tether)
{
    tether.dock[payload::kPort].docked = true;
    payload::aimAngle(tether, 1, 0.02);
    int since = calls::mark();
    balanced<void>(m.preStep, 2.0, 0.1, 51544.5);
    chk::that("the manual's example, angle above zero: no release", calls::count(Op::Undock, since) == 0 &&
                                                                       calls::count(Op::GetStatusEx, since) == 1);

    payload::aimAngle(tether, 1, -0.02);
    since = calls::mark();
    balanced<void>(m.preStep, 2.1, 0.1, 51544.5);
    chk::that("the manual's example, the angle through zero: Undock(4, null) once, the payload gone, port 2 kept",
              calls::count(Op::Undock, since) == 1 && calls::get(Op::Undock, 0, since).n[0] == 4 &&
                  !tether.dock[payload::kPort].docked && tether.dock[kOtherPort].docked &&
                  onTether(tether.iface, since));

    since = calls::mark();
    balanced<void>(m.preStep, 2.2, 0.1, 51544.5);
    chk::that("the manual's example without a payload: looks (DockingStatus), reads and releases nothing",
              calls::count(Op::DockingStatus, since) == 1 && calls::count(Op::Undock, since) == 0 &&
                  calls::count(Op::GetStatusEx, since) == 0);

    tether.dock[payload::kPort].docked = true;
    since = calls::mark();
    const int released = balanced<int>(m.release);
    chk::that("a payload docked: releasePayload is Undock(4, null) once and gives the host's true",
              released == 1 && calls::count(Op::Undock, since) == 1 && calls::get(Op::Undock, 0, since).n[0] == 4 &&
                  !tether.dock[payload::kPort].docked && tether.dock[kOtherPort].docked);
}

}  // namespace

void checkKit(const char* client, VESSEL* tetherIface)
{
    chk::topic("TetherWatch (MSVC ABI, the kit)");
    fake::Vessel& tether = fake::vessel(0);
    // Ahead of the tether in the host's list, as for the plug-in: a vessel of class
    // "veskar" (case differs) and one without a class.
    fake::Vessel& other = fake::vessel(2);
    fake::Vessel& anonymous = fake::vessel(3);
    fake::resetVessel(other, "Payload-1", "veskar");
    fake::resetVessel(anonymous, "Anon-2", nullptr);
    VESSEL2 otherObject(&other, 1), anonymousObject(&anonymous, 1);
    other.iface = &otherObject;
    anonymous.iface = &anonymousObject;
    fake::Vessel* const list[] = {&other, &anonymous, &tether};
    fake::setVesselList(list, 3);

    const HMODULE module = LoadLibraryA(client);
    rt::Text why;
    why << client << " (error " << static_cast<unsigned>(GetLastError()) << ')';
    const Module m{reinterpret_cast<ReadFn>(GetProcAddress(module, "tetherWatchRead")),
                   reinterpret_cast<ReleaseFn>(GetProcAddress(module, "tetherWatchRelease")),
                   reinterpret_cast<PreStepFn>(GetProcAddress(module, "opcPreStep"))};
    if (chk::that("loads beside Veskar.dll, its imports of the kit's names bound", module && m.read && m.release &&
                                                                                     m.preStep, why) &&
        tetherIface) {
        checkWithoutPayload(m, tether);
        checkAngles(m, tether);
        checkExample(m, tether);
    }
    if (module)
        FreeLibrary(module);
    tether.dock[kOtherPort].docked = false;
    tether.dock[payload::kPort].docked = false;
    fake::setVesselList(list, 0);
}
