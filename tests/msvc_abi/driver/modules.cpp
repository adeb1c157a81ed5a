// Module loading, vessel creation and destruction, and the default-slot sweep.

#include "modules.h"

#include "checks.h"
#include "slots.h"

namespace modules {

// Joins dir and relative with one backslash into a static buffer that each call overwrites, so the
// result holds only until the next call; every '/' becomes '\'. Example: "out/x" and
// "Modules/Veskar.dll" give "out\x\Modules\Veskar.dll".
const char* path(const char* dir, const char* relative)
{
    static char buffer[520];
    rt::copy(buffer, dir, sizeof buffer);
    SIZE_T n = rt::length(buffer);
    // A separator is added only when dir is non-empty and does not already end in one; an empty
    // dir leaves relative as given.
    if (n && buffer[n - 1] != '\\' && buffer[n - 1] != '/' && n + 1 < sizeof buffer)
        buffer[n++] = '\\';
    rt::copy(buffer + n, relative, sizeof buffer - n);
    for (char* c = buffer; *c; ++c) {
        if (*c == '/')
            *c = '\\';
    }
    return buffer;
}

HMODULE load(const char* file)
{
    // The mark limits the InitLib search below to calls made while this library loaded.
    const int since = calls::mark();
    const HMODULE module = LoadLibraryA(file);
    rt::Text why;
    why << file << " (error " << static_cast<unsigned>(GetLastError()) << ')';
    if (!chk::that("loads, its imports bound to this program", module != nullptr, why))
        return nullptr;
    // Our InitLib is the only one in the process, so the module's own visit is the one
    // with its handle; a plug-in loaded with the tether module finds that one loaded.
    const Call* visit = nullptr;
    for (int k = 0; const Call* c = calls::nth(Op::InitLib, k, since); ++k) {
        if (c->p[0] == module)
            visit = c;
    }
    chk::that("its library entry point called InitLib with its own handle", visit != nullptr);
    const Call* date = calls::last(Op::Date2Int);
    rt::Text versionWhy;
    versionWhy << "GetModuleVersion " << (visit ? static_cast<int>(visit->n[0]) : -1) << ", Date2Int "
               << (date ? static_cast<int>(date->n[0]) : -1);
    // Passes only when GetModuleVersion was found, Date2Int parsed a date (positive), and the
    // version equals that last parsed date.
    chk::that("InitLib read GetModuleVersion, the build date through Date2Int",
              visit && visit->n[1] && date && date->n[0] > 0 && visit->n[0] == date->n[0], versionWhy);
    return module;
}

VESSEL* create(HMODULE module, fake::Vessel& v, int flightModel)
{
    const auto init = reinterpret_cast<OvcInitFn>(GetProcAddress(module, "ovcInit"));
    const bool exported = init && GetProcAddress(module, "ovcExit");
    if (!chk::that("exports ovcInit and ovcExit", exported))
        return nullptr;
    // Marked before ovcInit so only this vessel's constructor call is counted, and exactly one
    // must appear.
    const int since = calls::mark();
    VESSEL* iface = init(&v, flightModel);
    // Stored before the checks, so oapiGetVesselInterface answers with whatever ovcInit returned,
    // null included.
    v.iface = iface;
    if (!chk::that("ovcInit returns a vessel", iface != nullptr))
        return nullptr;
    void* object = slots::objectOf(iface);
    const Call* ctor = calls::nth(Op::Vessel2Ctor, 0, since);
    rt::Text why;
    why << "VESSEL* " << static_cast<const void*>(iface) << ", constructed "
        << (ctor ? ctor->self : nullptr);
    chk::that("the VESSEL* is 4 / 8 bytes past the object the VESSEL2 constructor built",
              ctor && calls::count(Op::Vessel2Ctor, since) == 1 && ctor->self == object, why);
    chk::that("the constructor got the vessel handle and the flight model",
              ctor && ctor->p[0] == &v && ctor->n[0] == flightModel);
    // Reads the host-owned bytes at the MSVC offsets that HostAccess asserts.
    chk::that("the host-owned bytes hold handle, flight model and version 1",
              HostAccess::handle(iface) == &v && HostAccess::flightModel(iface) == flightModel &&
                  HostAccess::version(iface) == 1);
    return iface;
}

void checkDefaults(void* object, const int* overridden, int count)
{
    const slots::SlotSet own = slots::slotSet(overridden, count);
    // Slots 0 to 27; each slot the module does not override must lead to the exported default,
    // each tested on its own.
    for (int slot = 0; slot < 28; ++slot) {
        if (own.has[slot])
            continue;
        rt::Text what, why;
        what << "slot " << slot << " reaches the host's exported default";
        chk::that(what.str(), slots::reachesDefault(object, slot, why), why);
    }
}

bool noDefaultSince(int since) { return calls::count(Op::DefaultCallback, since) == 0; }

void destroy(HMODULE module, VESSEL* iface)
{
    const auto exit = reinterpret_cast<OvcExitFn>(GetProcAddress(module, "ovcExit"));
    if (!exit)
        return;
    const int since = calls::mark();
    // The real vessel first, then null; a total of zero since the mark means neither call reached
    // any host operation.
    exit(iface);
    exit(nullptr);
    chk::that("ovcExit deletes the vessel (and ignores null) without a host call", calls::total(since) == 0);
}

}  // namespace modules
