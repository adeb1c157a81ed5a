// A body of the host (sim::Body: a free vessel, or a docked whole) as the program keeps it
// past the step it was taken in: its members by name rather than by record.
#pragma once

#include <string>
#include <vector>

#include "sim/records/body.h"

namespace app {

struct BodySample {
    std::vector<std::string> members;  // root first; one when the vessel is free (Windows-1252)
    double mass = 0.0;                 // [kg]
    VECTOR3 cgPosGlobal{};             // centre of gravity [m]
    VECTOR3 cgVelGlobal{};             // [m/s]
    sim::Orbit orbit;                  // of the centre of gravity

    bool docked() const { return members.size() > 1; }
};

BodySample bodySample(const sim::Body& body);

}  // namespace app
