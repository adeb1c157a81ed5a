// Calls of every VESSEL2 slot with arguments of its own signature, and the comparison of
// what reached the host's default with what was sent.

#include "slots.h"

#include "fake_host.h"

namespace slots {

// Raised by call on 32-bit whenever the stack pointer moved across a slot call; nothing here
// resets it.
int stackImbalances = 0;

SlotSet slotSet(const int* list, int count)
{
    // Each entry of list must be 0 to 27; a repeated entry just sets the same flag again.
    SlotSet s{};
    for (int i = 0; i < count; ++i)
        s.has[list[i]] = true;
    return s;
}

namespace {

// Distinct addresses to pass as handles and records.
char tokens[8];
// point is passed by reference to slot 26; the default logs its address, so want holds &point.
VECTOR3 point = {{1, 2, 3}};
char eventType[] = "TYPE";
char eventText[] = "EVENT";

// Calls `slot`; fills `want` with the arguments the default must log and returns the
// result (0 for void slots) in `got`, the default's result in `expect`.
void send(void* o, int slot, Call& want, long long& got, long long& expect)
{
    void* a = &tokens[1];
    void* b = &tokens[2];
    // Fields of want that a slot does not send stay zero from the caller's Call{}, and expect
    // stays 0 for every default that returns false or 0.
    got = expect = 0;
    switch (slot) {
    case 0: case 1: call<void, void*>(o, slot, a); want.p[0] = a; break;
    case 2: call<void, void*, void*>(o, slot, a, b); want.p[0] = a, want.p[1] = b; break;
    case 3: call<void, const void*>(o, slot, a); want.p[0] = a; break;
    case 4: call<void>(o, slot); break;
    case 5: call<void, bool, void*, void*>(o, slot, true, a, b); want.n[1] = 1, want.p[0] = a, want.p[1] = b; break;
    case 6: case 7:
        call<void, double, double, double>(o, slot, 1.25, 0.5, 51544.5);
        want.d[0] = 1.25, want.d[1] = 0.5, want.d[2] = 51544.5;
        break;
    case 8:
        got = call<bool, double, double, const char*, const char*>(o, slot, 10.5, 20.5, eventType, eventText);
        want.d[0] = 10.5, want.d[1] = 20.5, want.p[0] = eventType, want.p[1] = eventText;
        break;
    case 9: case 10: call<void, void*, int>(o, slot, a, 3); want.p[0] = a, want.n[1] = 3; break;
    case 11:
        call<void, int, const HUDPAINTSPEC*, HDC>(o, slot, 2, reinterpret_cast<const HUDPAINTSPEC*>(a),
                                                  reinterpret_cast<HDC>(b));
        want.n[1] = 2, want.p[0] = a, want.p[1] = b;
        break;
    case 12: case 14: call<void, int>(o, slot, 5); want.n[1] = 5; break;
    // Integer-like arguments are logged in n: the DWORD as its value and, for slot 16, true as 1.
    case 13: call<void, DWORD>(o, slot, 0x12345678ul); want.n[1] = 0x12345678; break;
    case 15: call<void, int, int>(o, slot, 1, 4); want.n[1] = 1, want.n[2] = 4; break;
    case 16: call<void, int, bool>(o, slot, 2, true); want.n[1] = 2, want.n[2] = 1; break;
    case 17: call<void, int, void*>(o, slot, 3, a); want.n[1] = 3, want.p[0] = a; break;
    case 18: call<void, double>(o, slot, 99.5); want.d[0] = 99.5; break;
    case 19: got = call<int, char*>(o, slot, tokens); want.p[0] = tokens; break;
    case 20:
        got = call<int, DWORD, bool, char*>(o, slot, 0x2aul, true, tokens);
        want.n[1] = 0x2a, want.n[2] = 1, want.p[0] = tokens;
        break;
    // Only slot 21's default returns true, so only here does expect become 1.
    case 21: got = call<bool>(o, slot); expect = 1; break;
    case 22: case 25: got = call<bool, int>(o, slot, 7); want.n[1] = 7; break;
    case 23:
        got = call<bool, int, int, int, int>(o, slot, 1, 2, 3, 4);
        // Slot 23's default logs its last int, my, in d[0], so 4 is expected there.
        want.n[1] = 1, want.n[2] = 2, want.n[3] = 3, want.d[0] = 4;
        break;
    case 24: case 27: got = call<bool, int, int, void*>(o, slot, 5, 6, a); want.n[1] = 5, want.n[2] = 6, want.p[0] = a; break;
    case 26: got = call<bool, int, int, VECTOR3&>(o, slot, 1, 2, point); want.n[1] = 1, want.n[2] = 2, want.p[0] = &point; break;
    // A slot outside 0 to 27 calls nothing, so reachesDefault reports that no default was reached.
    default: break;
    }
}

}  // namespace

bool reachesDefault(void* object, int slot, rt::Text& why)
{
    Call want{};
    long long got = 0, expect = 0;
    // Only calls logged after this mark are examined, so earlier host calls do not count.
    const int since = calls::mark();
    send(object, slot, want, got, expect);
    const Call* c = calls::nth(Op::DefaultCallback, 0, since);
    if (!c) {
        why << "no default reached";
        return false;
    }
    // Requires exactly one default since the mark, and that it be this slot's; an override that
    // reaches the default twice, or reaches another slot's default first, fails here.
    if (calls::count(Op::DefaultCallback, since) != 1 || c->n[0] != slot) {
        why << "reached the default of slot " << static_cast<int>(c->n[0]);
        return false;
    }
    if (c->self != object) {
        why << "this " << c->self << ", object " << static_cast<const void*>(object);
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        // Compares d[0..3], p[0..1] and n[1..3]; n[0] holds the slot number, which was checked
        // above.
        if (c->d[i] != want.d[i] || (i < 2 && c->p[i] != want.p[i]) || (i > 0 && c->n[i] != want.n[i])) {
            why << "arguments differ";
            return false;
        }
    }
    // Only truth values are compared, because bool results widen to 0 or 1 in got; slot 21 must
    // give a non-zero result.
    if ((got != 0) != (expect != 0)) {
        why << "result " << static_cast<int>(got) << ", the default's " << static_cast<int>(expect);
        return false;
    }
    return true;
}

}  // namespace slots
