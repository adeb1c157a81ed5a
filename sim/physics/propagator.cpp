#include "sim/physics/propagator.h"

#include <algorithm>
#include <limits>

#include "sim/physics/earth.h"

namespace sim {

namespace {

// Steps shorter than this are not split further when a tank runs dry [s].
constexpr double kMinSubstep = 1e-12;
// While propellant flows, a sub-step burns at most this fraction of the body's mass, so
// that RK4 follows the 1/m growth of the acceleration (the rocket equation) closely: one
// step across a 1.5 mass ratio would be 2e-4 fast; 1 % sub-steps leave ~1e-10.
constexpr double kMaxMassFraction = 0.01;
// A step is split into at most this many sub-steps; the last one takes what remains.
constexpr int kMaxSubsteps = 1000;

// Propellant flow of a thruster at its level [kg/s]; its thrust [N] in `thrust`.
double flowOf(const HostThruster& t, double& thrust)
{
    thrust = 0.0;
    if (t.level <= 0.0 || !t.tank || t.tank->mass <= 0.0 || t.isp <= 0.0)
        return 0.0;
    thrust = t.level * t.maxThrust;
    const double efficiency = t.tank->efficiency > 0.0 ? t.tank->efficiency : 1.0;
    return thrust / (t.isp * efficiency);
}

}  // namespace

void Propagator::step(VesselList vessels, double dt, const PhysicsOptions& options)
{
    walk_.restart();
    for (const auto& v : vessels) {
        const std::vector<VesselRecord*>& group = walk_.from(*v);  // empty: stepped with its root
        if (!group.empty())
            stepGroup(group, dt, options);
    }
}

void Propagator::stepGroup(const std::vector<VesselRecord*>& group, double dt, const PhysicsOptions& options)
{
    double remaining = dt;
    for (int n = 0; remaining > 0.0; ++n) {
        composite_.buildMassProperties(group);
        // A body whose centre is below the surface is not in flight: it is held where it is.
        if (length(composite_.cgGlobal) < earth::radius)
            return;
        BodyLoads loads;
        loads.gravityGradient = options.gravityGradient;
        loads.inertia = composite_.inertia;
        loads.rotates = invert(loads.inertia, loads.inertiaInverse);
        double limit = thrustLoads(loads);  // until the first tank in use runs dry
        if (loads.massRate > 0.0)
            limit = std::min(limit, kMaxMassFraction * composite_.mass / loads.massRate);
        const double h =
            n + 1 < kMaxSubsteps && limit < remaining - kMinSubstep ? std::max(limit, kMinSubstep) : remaining;

        const KinematicState& root = group.front()->state;
        BodyState s;
        s.posGlobal = composite_.cgGlobal;
        s.velGlobal = composite_.velGlobal;
        s.qBodyToGlobal = fromMatrix(root.rotBodyToGlobal);
        s.omegaBody = root.omegaBody;
        s.mass = composite_.mass;
        writeBack(rk4Step(s, loads, h));
        burn(h);
        remaining -= h;
    }
}

double Propagator::thrustLoads(BodyLoads& loads) const
{
    double dry = std::numeric_limits<double>::infinity();
    for (const MemberPose& m : composite_.members) {
        for (const auto& t : m.vessel->thrusters) {
            double thrust = 0.0;
            const double flow = flowOf(*t, thrust);
            if (flow <= 0.0)
                continue;
            const VECTOR3 force = m.rotToRoot * (t->dir * thrust);          // root frame [N]
            const VECTOR3 arm = m.posRoot + m.rotToRoot * t->pos - composite_.cgRoot;  // from the centre of gravity [m]
            loads.force += force;
            loads.torque += crossp(arm, force);
            loads.massRate += flow;
            // Time until this thruster's tank is empty, with every thruster drawing on it.
            double tankFlow = 0.0;
            for (const auto& other : m.vessel->thrusters) {
                double unused = 0.0;
                if (other->tank == t->tank)
                    tankFlow += flowOf(*other, unused);
            }
            dry = std::min(dry, t->tank->mass / tankFlow);
        }
    }
    return dry;
}

void Propagator::burn(double h)
{
    for (const MemberPose& m : composite_.members) {
        for (const auto& t : m.vessel->thrusters) {
            double thrust = 0.0;
            const double flow = flowOf(*t, thrust);
            if (flow > 0.0)
                t->tank->mass = std::max(0.0, t->tank->mass - flow * h);
        }
    }
}

void Propagator::writeBack(const BodyState& s)
{
    const Mat3 R0 = toMatrix(s.qBodyToGlobal);
    const VECTOR3 rootPos = s.posGlobal - R0 * composite_.cgRoot;
    const VECTOR3 omegaGlobal = R0 * s.omegaBody;
    for (const MemberPose& m : composite_.members) {
        // The root's pose in the root frame is the identity: its products are skipped.
        const bool root = &m == &composite_.members.front();
        KinematicState& k = m.vessel->state;
        k.posGlobal = root ? rootPos : rootPos + R0 * m.posRoot;
        // The root's attitude comes from the step's unit quaternion afresh each step, so it
        // carries no error from step to step; the others' products are made orthonormal.
        k.rotBodyToGlobal = root ? R0 : orthonormalised(R0 * m.rotToRoot);
        k.velGlobal = s.velGlobal + crossp(omegaGlobal, k.posGlobal - s.posGlobal);
        k.omegaBody = root ? s.omegaBody : m.rotToRoot.tmul(s.omegaBody);
    }
}

}  // namespace sim
