// Floors: the least work each benchmarked step could do, written as plainly as possible
// with no host in between. They read and write plain records of the vessels' states
// (World); floor_inputs.h takes those from a running host outside the timed loop.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "host/vector.h"
#include "sim/math/mat3.h"

namespace bench {

// What a step reads and writes of a vessel: global frame, centred on Earth.
struct PlainVessel {
    VECTOR3 pos{};      // centre of gravity [m]
    VECTOR3 vel{};      // [m/s]
    sim::Mat3 R;        // vessel frame -> global frame
    double mass = 0.0;  // [kg]
};

struct World {
    std::vector<PlainVessel> vessels;  // in the host's order
    VECTOR3 camera{};                  // [m]
};

// The tether's lights: base size [m] and the exponent of the growth with the camera's
// distance beyond 50 m, in the order the module registers them (catcher, the two cable
// pieces, end masses).
struct BeaconSizing {
    double baseSize;
    double exponent;
};
constexpr std::size_t kTetherLights = 22;
extern const std::array<BeaconSizing, kTetherLights> kTetherBeacons;

// The tether's pre-step: each light mapped to the global frame, its distance to the
// camera, and its size from that distance.
struct Lights {
    std::size_t tether = 0;                       // index in World::vessels
    std::array<VECTOR3, kTetherLights> local{};   // vessel frame [m]
    std::array<double, kTetherLights> size{};     // written [m]
};
void lightsFloor(const World& world, Lights& lights);

// The plug-in's pre-step with its dialog open: the docking status, the tether's position
// and velocity, the payload port in the global frame, the superstructure's centre of
// gravity from its members' masses and positions, the payload angle, the release test, and
// the angle text, formatted when the plug-in's refresh timer says so (the step after 0.1 s
// have gathered: every second step at 0.1-s steps, which the floor's own timer reproduces).
// Not counted, as no step needs them: finding the dialog and checking that the tether is
// still a vessel (look-ups a plain program holds the results of); the rest of the host's
// status record (attitude angles, fuel); the centre of gravity's trip through the tether's
// frame and back that the host's interface makes; and, without a payload, rewriting texts
// that have not changed. Which side of the upward normal the port is on is a dot product's
// comparison here as in the module.
struct PluginState {
    std::size_t tether = 0;                   // index in World::vessels
    std::vector<std::size_t> superstructure;  // the tether's superstructure, indices
    VECTOR3 portLocal{};                      // payload port, tether frame [m]
    bool docked = true;
    bool armed = true;
    double previous = 0.0;      // the angle at the last step [rad]
    double refreshTimer = 0.0;  // simulation time since the text was written [s]
    double angle = 0.0;         // written [rad]
    std::array<char, 16> text{};  // the dialog's angle text, Windows-1252
};
// True when the release is due in this step.
bool pluginFloor(const World& world, PluginState& plugin, double step);

// A superstructure as one rigid body in Earth's point-mass gravity, with the
// gravity-gradient torque and Euler's equations, its mass properties held from step to
// step (they change only when something docks, undocks or burns, which no benchmarked
// step does; nor is there thrust to add).
struct Member {
    std::size_t vessel = 0;  // index in World::vessels
    VECTOR3 offset{};        // its centre of gravity from the body's, body frame [m]
    sim::Mat3 Q;             // member frame -> body frame
};
struct Body {
    VECTOR3 pos{}, vel{};            // centre of gravity, global frame [m, m/s]
    std::array<double, 4> q{1, 0, 0, 0};  // w, x, y, z: body frame -> global frame
    VECTOR3 omega{};                 // body frame [rad/s]
    sim::Mat3 I, Iinv;               // about the centre of gravity, body frame [kg m^2]
    std::vector<Member> members;
};
// One RK4 step of h [s], then the members' states from the body's.
void bodyFloor(Body& body, World& world, double h);

// One host step: the plug-in's pre-step, the tether's, every body's motion, the search
// for free ports of different bodies that have come within reach of each other, the
// camera following the focus vessel, and each vessel's visual kept or dropped by its
// distance.
struct HostStep {
    World world;
    PluginState plugin;
    Lights lights;
    std::vector<Body> bodies;
    std::vector<std::size_t> bodyOf;                 // per vessel: its body
    std::vector<std::vector<VECTOR3>> freePorts;     // per vessel: its free ports, vessel frame [m]
    double captureDistance = 0.0;                    // [m]
    int captures = 0;                                // written: port pairs within reach
    std::size_t focus = 0;             // index in World::vessels
    VECTOR3 cameraOffset{};            // global frame [m]
    std::vector<double> visualRange;   // per vessel [m]
    std::vector<char> visualShown;     // per vessel
};
void hostStepFloor(HostStep& step, double h);

}  // namespace bench
