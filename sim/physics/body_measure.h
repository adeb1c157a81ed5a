// Measuring a body (a vessel alone or a docked whole) from its members as they are now.
#pragma once

#include "sim/records/body.h"

namespace sim {

struct Composite;

// Measures `body` from its members as they are now: a lone vessel's mass, place and
// velocity are its own, as the host holds them; a docked whole's are its members' sums
// (`scratch` holds them). The spin is the root's, which every member shares.
void measureBody(Body& body, Composite& scratch);

}  // namespace sim
