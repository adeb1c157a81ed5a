// The camera: a point in the global frame that the visuals measure their distance from.
//
// It stays where it is placed, or follows the focus vessel at a fixed global-frame offset,
// moved after every step (and at once when it starts to follow).
#pragma once

#include "host/vector.h"

namespace sim {

class VesselRecord;

class Camera {
public:
    const VECTOR3& posGlobal() const { return posGlobal_; }  // [m]
    bool follows() const { return follows_; }
    const VECTOR3& offsetGlobal() const { return offsetGlobal_; }  // from the focus [m]

    void place(const VECTOR3& posGlobal);
    // Follows `focus` (null: stays until there is one) at `offsetGlobal` [m].
    void follow(const VECTOR3& offsetGlobal, const VesselRecord* focus);
    // Moves with `focus` when following.
    void update(const VesselRecord* focus);

private:
    VECTOR3 posGlobal_{0.0, 0.0, 0.0};
    VECTOR3 offsetGlobal_{0.0, 0.0, 0.0};
    bool follows_ = false;
};

}  // namespace sim
