#include "bench/floors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "veskar/constants.h"

namespace bench {

namespace {

constexpr double kMu = 3.986004418e14;      // Earth's gravitational parameter [m^3/s^2]
constexpr double kScaleDistance = 50.0;     // lights grow beyond this camera distance [m]
constexpr double kRefreshInterval = 0.1;    // between writes of the angle text [s]
constexpr double kDropMargin = 1.1;         // a visual goes beyond this multiple of its range

}  // namespace

// The tether module's beacon table (veskar/segment_beacons.cpp): every light is 0.7 m;
// the exponent is its kind's (kinds 0..4: 0.6, 0.3, 0.3, 0.3, 0.7). Catcher: kinds 0, 1,
// 2, 3, 4, 4; each cable piece: four of kind 4; end masses: 4, 4, 4, 2, 3, 4, 4, 4.
const std::array<BeaconSizing, kTetherLights> kTetherBeacons{{
    {0.7, 0.6}, {0.7, 0.3}, {0.7, 0.3}, {0.7, 0.3}, {0.7, 0.7}, {0.7, 0.7},  // catcher
    {0.7, 0.7}, {0.7, 0.7}, {0.7, 0.7}, {0.7, 0.7},                          // cable A
    {0.7, 0.7}, {0.7, 0.7}, {0.7, 0.7}, {0.7, 0.7},                          // cable B
    {0.7, 0.7}, {0.7, 0.7}, {0.7, 0.7}, {0.7, 0.3},                          // end masses
    {0.7, 0.3}, {0.7, 0.7}, {0.7, 0.7}, {0.7, 0.7},
}};

void lightsFloor(const World& world, Lights& lights)
{
    const PlainVessel& tether = world.vessels[lights.tether];
    for (std::size_t i = 0; i < kTetherLights; ++i) {
        const VECTOR3 g = tether.R * lights.local[i] + tether.pos;
        const double d = length(g - world.camera);
        const BeaconSizing& b = kTetherBeacons[i];
        lights.size[i] = b.baseSize * (d > kScaleDistance ? std::pow(d / kScaleDistance, b.exponent) : 1.0);
    }
}

bool pluginFloor(const World& world, PluginState& p, double step)
{
    if (!p.docked)
        return false;
    const PlainVessel& tether = world.vessels[p.tether];
    const VECTOR3 port = tether.R * p.portLocal + tether.pos;
    // The superstructure's centre of gravity: its members' mass-weighted mean.
    VECTOR3 weighted{0.0, 0.0, 0.0};
    double mass = 0.0;
    for (std::size_t i : p.superstructure) {
        weighted += world.vessels[i].mass * world.vessels[i].pos;
        mass += world.vessels[i].mass;
    }
    const VECTOR3 cg = weighted / mass;

    const VECTOR3 along = unit(port - cg);
    const VECTOR3 v = unit(tether.vel);
    const VECTOR3 up = unit(crossp(unit(crossp(v, unit(tether.pos))), v));
    const double a1 = std::acos(std::clamp(dotp(along, up), -1.0, 1.0));
    // Which side of the upward normal the port is on needs only the sign of this product.
    const double angle = dotp(along, v) > 0.0 ? -a1 : a1;
    const bool due = p.armed && angle > 0.0 && angle + (angle - p.previous) < 0.0;
    p.previous = angle;
    p.angle = angle;

    if (p.refreshTimer < kRefreshInterval) {
        p.refreshTimer += step;
    } else {
        p.refreshTimer = 0.0;
        std::snprintf(p.text.data(), p.text.size(), "%.2f\xB0", angle * 180.0 / kPi);
    }
    return due;
}

namespace {

using Quat = std::array<double, 4>;  // w, x, y, z

struct BodyState {
    VECTOR3 pos, vel;
    Quat q;
    VECTOR3 omega;
};

sim::Mat3 matrixOf(const Quat& q)
{
    const double w = q[0], x = q[1], y = q[2], z = q[3];
    sim::Mat3 R;
    R.m = {{{1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)},
            {2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)},
            {2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)}}};
    return R;
}

// dy/dt: point-mass gravity; the gravity-gradient torque (3 mu / r^3) rhat x (I rhat),
// rhat in the body frame; Euler's equations I dw/dt = T - w x (I w); dq/dt = q (0, w) / 2.
BodyState rate(const BodyState& s, const Body& b)
{
    const double r = length(s.pos);
    const double k = kMu / (r * r * r);
    const sim::Mat3 R = matrixOf(s.q);
    const VECTOR3 rhat = R.tmul(s.pos / r);
    const VECTOR3 torque = 3.0 * k * crossp(rhat, b.I * rhat);
    const VECTOR3& w = s.omega;
    const Quat& q = s.q;
    return {s.vel,
            s.pos * -k,
            {0.5 * (-q[1] * w.x - q[2] * w.y - q[3] * w.z), 0.5 * (q[0] * w.x + q[2] * w.z - q[3] * w.y),
             0.5 * (q[0] * w.y - q[1] * w.z + q[3] * w.x), 0.5 * (q[0] * w.z + q[1] * w.y - q[2] * w.x)},
            b.Iinv * (torque - crossp(w, b.I * w))};
}

BodyState advanced(const BodyState& s, const BodyState& d, double h)
{
    return {s.pos + d.pos * h,
            s.vel + d.vel * h,
            {s.q[0] + d.q[0] * h, s.q[1] + d.q[1] * h, s.q[2] + d.q[2] * h, s.q[3] + d.q[3] * h},
            s.omega + d.omega * h};
}

}  // namespace

void bodyFloor(Body& b, World& world, double h)
{
    const BodyState s{b.pos, b.vel, b.q, b.omega};
    const BodyState k1 = rate(s, b);
    const BodyState k2 = rate(advanced(s, k1, h / 2), b);
    const BodyState k3 = rate(advanced(s, k2, h / 2), b);
    const BodyState k4 = rate(advanced(s, k3, h), b);
    const double h6 = h / 6;
    b.pos += (k1.pos + 2.0 * k2.pos + 2.0 * k3.pos + k4.pos) * h6;
    b.vel += (k1.vel + 2.0 * k2.vel + 2.0 * k3.vel + k4.vel) * h6;
    b.omega += (k1.omega + 2.0 * k2.omega + 2.0 * k3.omega + k4.omega) * h6;
    double norm2 = 0.0;
    for (std::size_t i = 0; i < 4; ++i) {
        b.q[i] += (k1.q[i] + 2.0 * k2.q[i] + 2.0 * k3.q[i] + k4.q[i]) * h6;
        norm2 += b.q[i] * b.q[i];
    }
    const double inv = 1.0 / std::sqrt(norm2);
    for (double& c : b.q)
        c *= inv;

    // The members move with the body: v_i = V + w x r_i.
    const sim::Mat3 R = matrixOf(b.q);
    const VECTOR3 omegaGlobal = R * b.omega;
    for (const Member& m : b.members) {
        PlainVessel& v = world.vessels[m.vessel];
        const VECTOR3 arm = R * m.offset;
        v.pos = b.pos + arm;
        v.R = R * m.Q;
        v.vel = b.vel + crossp(omegaGlobal, arm);
    }
}

namespace {

// Free ports of vessels in different bodies within the capture distance of each other.
int captureFloor(const HostStep& s)
{
    const double limit2 = s.captureDistance * s.captureDistance;
    int captures = 0;
    const std::size_t n = s.world.vessels.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            if (s.bodyOf[i] == s.bodyOf[j])
                continue;
            const PlainVessel& a = s.world.vessels[i];
            const PlainVessel& b = s.world.vessels[j];
            for (const VECTOR3& pa : s.freePorts[i]) {
                const VECTOR3 ga = a.R * pa + a.pos;
                for (const VECTOR3& pb : s.freePorts[j]) {
                    const VECTOR3 gap = ga - (b.R * pb + b.pos);
                    captures += dotp(gap, gap) <= limit2;
                }
            }
        }
    }
    return captures;
}

}  // namespace

void hostStepFloor(HostStep& s, double h)
{
    pluginFloor(s.world, s.plugin, h);
    lightsFloor(s.world, s.lights);
    for (Body& b : s.bodies)
        bodyFloor(b, s.world, h);
    s.captures = captureFloor(s);
    s.world.camera = s.world.vessels[s.focus].pos + s.cameraOffset;
    for (std::size_t i = 0; i < s.world.vessels.size(); ++i) {
        const double d = length(s.world.vessels[i].pos - s.world.camera);
        s.visualShown[i] = s.visualShown[i] ? d <= kDropMargin * s.visualRange[i] : d <= s.visualRange[i];
    }
}

}  // namespace bench
