// The floors' inputs taken from a running host, outside the timed loop: its vessels as
// plain records, the tether's lights, the plug-in's state, its superstructures as rigid
// bodies, the camera and the visuals.
#pragma once

#include "bench/floors.h"
#include "sim/core/host.h"

namespace bench {

World worldOf(sim::Host& host);
// The first Veskar's lights; their positions are those the module registered.
Lights lightsOf(sim::Host& host);
// The plug-in's state for the first Veskar and its payload port, armed or not, with the
// refresh timer at zero and `previous` the angle now.
PluginState pluginOf(sim::Host& host, bool armed);
// Every superstructure (a free vessel alone is one) as a rigid body.
std::vector<Body> bodiesOf(sim::Host& host);
HostStep hostStepOf(sim::Host& host, bool armed);

}  // namespace bench
