/*
 * Holds the focus vessel. change() swaps it and calls clbkFocusChanged on the vessel losing the
 * focus, then on the one gaining it, both with the same new and old handles; forget() clears it
 * without a callback.
 */
#include "sim/core/focus.h"

#include "sim/records/vessel_record.h"

namespace sim {

void Focus::change(VesselRecord* next)
{
    VesselRecord* previous = vessel_;
    if (next == previous)
        return;
    vessel_ = next;
    OBJHANDLE newHandle = next ? next->handle() : nullptr;
    OBJHANDLE oldHandle = previous ? previous->handle() : nullptr;
    if (previous) {
        if (VESSEL2* cb = previous->callbacks())
            cb->clbkFocusChanged(false, newHandle, oldHandle);
    }
    if (next) {
        if (VESSEL2* cb = next->callbacks())
            cb->clbkFocusChanged(true, newHandle, oldHandle);
    }
}

void Focus::forget(const VesselRecord& leaving)
{
    if (vessel_ == &leaving)
        vessel_ = nullptr;
}

}  // namespace sim
