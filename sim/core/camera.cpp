/*
 * Keeps the camera position: place() fixes it and stops following; follow() stores an offset, and
 * update() adds it to the focus vessel's position.
 */
#include "sim/core/camera.h"

#include "sim/records/vessel_record.h"

namespace sim {

void Camera::place(const VECTOR3& posGlobal)
{
    follows_ = false;
    posGlobal_ = posGlobal;
}

void Camera::follow(const VECTOR3& offsetGlobal, const VesselRecord* focus)
{
    follows_ = true;
    offsetGlobal_ = offsetGlobal;
    update(focus);
}

void Camera::update(const VesselRecord* focus)
{
    if (follows_ && focus)
        posGlobal_ = focus->state().posGlobal + offsetGlobal_;
}

}  // namespace sim
