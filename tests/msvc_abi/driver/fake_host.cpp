// The fake host's state: the call log, the vessel records and list, the camera, the
// debug line, the open dialog and the registered command.

#include "fake_host.h"

#include "runtime.h"

namespace {

// Holds at most 4096 calls between resets. Indices from mark() stay valid because entries are only
// ever appended.
constexpr int kLogSize = 4096;
Call callLog[kLogSize];
int logged = 0;
bool overflow = false;

fake::Vessel vessels[fake::kVessels];
fake::Vessel* vesselList[fake::kVessels];
int vesselCount = 0;
VECTOR3 cameraPos;
char debugText[256];
fake::Dialog openDialog;
fake::Command customCommand;

// Answers members called with a `this` whose host-owned bytes name no vessel of ours.
fake::Vessel stray;
int strayCalls = 0;

}  // namespace

// Each new entry is zeroed, then given its op and self. When the log is full, it sets `overflow`
// and returns a zeroed spare, so the caller's writes are accepted but never counted.
Call& logCall(Op op, const void* self)
{
    static Call spare;
    if (logged == kLogSize) {
        overflow = true;
        return spare = Call{};
    }
    Call& c = callLog[logged++];
    c = Call{};
    c.op = op;
    c.self = self;
    return c;
}

namespace calls {
int mark() { return logged; }
int total(int since) { return logged - since; }
int count(Op op, int since)
{
    int n = 0;
    for (int i = since; i < logged; ++i)
        n += callLog[i].op == op;
    return n;
}
// Returns the k-th (0-based) call of `op` at or after index `since`, or null if there are fewer.
const Call* nth(Op op, int k, int since)
{
    for (int i = since; i < logged; ++i) {
        if (callLog[i].op == op && k-- == 0)
            return &callLog[i];
    }
    return nullptr;
}
const Call* last(Op op)
{
    for (int i = logged; i-- > 0;) {
        if (callLog[i].op == op)
            return &callLog[i];
    }
    return nullptr;
}
// A missing call yields a shared all-zero record instead of null, so callers can read its fields
// without testing for null.
const Call& get(Op op, int k, int since)
{
    static const Call none{};
    const Call* c = nth(op, k, since);
    return c ? *c : none;
}
// Does not check bounds; the index should come from mark() plus a count below total().
const Call& at(int index) { return callLog[index]; }
bool overflowed() { return overflow; }
int strays() { return strayCalls; }
}  // namespace calls

namespace fake {
Vessel& vessel(int index) { return vessels[index]; }
// A handle is one of ours only if it is the address of an entry in `vessels`.
Vessel* known(OBJHANDLE h)
{
    for (auto& v : vessels) {
        if (h == &v)
            return &v;
    }
    return nullptr;
}
// An unknown handle is counted in strayCalls and answered by the single shared `stray` record.
Vessel& of(const VESSEL* v)
{
    if (Vessel* record = known(HostAccess::handle(v)))
        return *record;
    ++strayCalls;
    return stray;
}
int listed() { return vesselCount; }
Vessel* listed(int index) { return index >= 0 && index < vesselCount ? vesselList[index] : nullptr; }
// Zeroes the whole record, copies both names bounded by their buffers, and sets the rotation to
// the identity matrix.
void resetVessel(Vessel& v, const char* name, const char* className)
{
    v = Vessel{};
    rt::copy(v.name, name, sizeof v.name);
    rt::copy(v.className, className, sizeof v.className);
    v.hasClassName = className != nullptr;
    v.rot[0][0] = v.rot[1][1] = v.rot[2][2] = 1;
}
// Copies the pointers as given; count must not exceed fake::kVessels.
void setVesselList(Vessel* const* list, int count)
{
    for (int i = 0; i < count; ++i)
        vesselList[i] = list[i];
    vesselCount = count;
}
VECTOR3& camera() { return cameraPos; }
char* debugLine() { return debugText; }
Dialog& dialog() { return openDialog; }
Command& command() { return customCommand; }
}  // namespace fake
