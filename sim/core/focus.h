// The focus vessel: the one the user flies and the camera and cockpit belong to.
//
// Invariant: the focus is a vessel of the host, or null only while the host has none. It
// changes through change() alone, which tells both vessels' modules as the real host does
// (clbkFocusChanged: the vessel that loses the focus first, then the one that gains it).
#pragma once

namespace sim {

class VesselRecord;

class Focus {
public:
    VesselRecord* vessel() const { return vessel_; }
    // Makes `next` the focus and tells the modules; nothing when it is the focus already.
    // A vessel on its way out is dropped with forget(), without a callback.
    void change(VesselRecord* next);
    void forget(const VesselRecord& leaving);

private:
    VesselRecord* vessel_ = nullptr;
};

}  // namespace sim
