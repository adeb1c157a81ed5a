// Calling a module's vessel object the way the host does: through its vtable, by slot
// index, with `this` the object start (the VESSEL2*) and the MSVC convention of a virtual
// member (__thiscall on 32-bit: `this` in ECX, the callee pops its arguments).
#pragma once

#include "host_interface.h"
#include "runtime.h"

#if defined(_M_IX86)
#define THISCALL __thiscall
// The stack pointer, read around a call: a callee that does not pop its arguments as
// __thiscall requires leaves it moved.
#define READ_SP(var) asm volatile("movl %%esp, %0" : "=r"(var)::"memory")
// After such a call, puts the stack pointer back where this code expects it, so that the
// driver survives to report the imbalance.
#define RESTORE_SP(var) asm volatile("movl %0, %%esp" ::"r"(var) : "memory")
#else
#define THISCALL
#define READ_SP(var) ((var) = 0)
#define RESTORE_SP(var) ((void)(var))
#endif

namespace slots {

// The object start behind the VESSEL* a module returned (the VESSEL base sits behind the
// vtable pointer).
inline void* objectOf(VESSEL* v) { return reinterpret_cast<char*>(v) - kVesselBaseOffset; }
inline void* entry(void* object, int slot) { return (*static_cast<void***>(object))[slot]; }

// 32-bit: the number of calls after which the stack pointer differed from before.
extern int stackImbalances;

template <class R, class... A>
R call(void* object, int slot, A... args)
{
    using Fn = R(THISCALL*)(void*, A...);
    const auto fn = reinterpret_cast<Fn>(entry(object, slot));
    UINT_PTR before, after;
    READ_SP(before);
    if constexpr (__is_same(R, void)) {
        fn(object, args...);
        READ_SP(after);
        if (before != after) {
            ++stackImbalances;
            RESTORE_SP(before);
        }
    } else {
        const R result = fn(object, args...);
        READ_SP(after);
        if (before != after) {
            ++stackImbalances;
            RESTORE_SP(before);
        }
        return result;
    }
}

// Calls `slot` with arguments of its signature and tells whether exactly the host's
// default for that slot was reached, with the same object and arguments, and gave its
// result back; `why` says what differed.
bool reachesDefault(void* object, int slot, rt::Text& why);

// A set of slot numbers (0 to 27), such as the slots a module overrides.
struct SlotSet {
    bool has[28];
};
SlotSet slotSet(const int* slots, int count);

}  // namespace slots
