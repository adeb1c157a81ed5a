/*
 * Copies a host body into a BodySample, its members as names in the body's order, plus mass,
 * centre-of-gravity position and velocity, and orbit.
 */
#include "app/reports/body_sample.h"

#include "sim/records/vessel_record.h"

namespace app {

BodySample bodySample(const sim::Body& body)
{
    BodySample s;
    s.members.reserve(body.members.size());
    for (const sim::VesselRecord* v : body.members)
        s.members.push_back(v->name());
    s.mass = body.mass;
    s.cgPosGlobal = body.cgPosGlobal;
    s.cgVelGlobal = body.cgVelGlobal;
    s.orbit = body.orbit();
    return s;
}

}  // namespace app
