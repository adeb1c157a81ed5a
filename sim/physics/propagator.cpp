#include "sim/physics/propagator.h"

#include <algorithm>
#include <limits>

#include "sim/records/vessel_prefetch.h"
#include "sim/physics/earth.h"
#include "sim/physics/body_measure.h"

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

}  // namespace

double flowOf(const HostThruster& t, double& thrust)
{
    thrust = 0.0;
    if (t.level <= 0.0 || !t.tank || t.tank->mass() <= 0.0 || t.isp <= 0.0)
        return 0.0;
    thrust = t.level * t.maxThrust;
    const double efficiency = t.tank->efficiency > 0.0 ? t.tank->efficiency : 1.0;
    return thrust / (t.isp * efficiency);
}

double propellantFlow(const VesselRecord& vessel)
{
    double flow = 0.0;  // [kg/s]
    for (const auto& t : vessel.thrusters) {
        double unused = 0.0;
        flow += flowOf(*t, unused);
    }
    return flow;
}

void Propagator::step(std::span<Body> bodies, double dt, const PhysicsOptions& options)
{
    ++steps_;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        prefetchAhead(bodies, i);
        stepGroup(bodies[i].members, dt, options);
        measureBody(bodies[i], composite_);
    }
    std::erase_if(held_, [&](const auto& entry) { return entry.second.step != steps_; });
}

bool Propagator::HeldBody::holds(std::span<VesselRecord* const> group) const
{
    if (!valid || group.size() != composite.members.size())
        return false;
    for (std::size_t i = 0; i < group.size(); ++i) {
        if (group[i] != composite.members[i].vessel || group[i]->generation() != written[i])
            return false;
    }
    return true;
}

void Propagator::HeldBody::keep(const Composite& c, const BodyLoads& loads, const BodyState& s, bool built)
{
    body = s;
    valid = true;
    if (built) {
        // The masses as built: a burn since then makes the body be built afresh.
        composite = c;
        inertiaInverse = loads.inertiaInverse;
        rotates = loads.rotates;
    }
    written.clear();
    for (const MemberPose& m : c.members)
        written.push_back(m.vessel->generation());
}

void Propagator::stepGroup(std::span<VesselRecord* const> group, double dt, const PhysicsOptions& options)
{
    HeldBody* held = nullptr;
    if (group.size() > 1) {
        held = &held_[group.front()];
        held->valid = held->step + 1 == steps_ && held->holds(group);
        held->step = steps_;
    }
    double remaining = dt;
    for (int n = 0; remaining > 0.0; ++n) {
        const bool takenUp = n == 0 && held && held->valid;
        BodyLoads loads;
        loads.gravityGradient = options.gravityGradient;
        BodyState s;
        if (takenUp) {
            loads.inertia = held->composite.inertia;
            loads.inertiaInverse = held->inertiaInverse;
            loads.rotates = held->rotates;
            s = held->body;
        } else {
            composite_.buildMassProperties(group);
            loads.inertia = composite_.inertia;
            loads.rotates = invert(loads.inertia, loads.inertiaInverse);
            const KinematicState& root = group.front()->state();
            s.posGlobal = composite_.cgPosGlobal;
            s.velGlobal = composite_.cgVelGlobal;
            s.qBodyToGlobal = fromMatrix(root.rotBodyToGlobal);
            s.omegaBody = root.omegaBody;
        }
        const Composite& body = takenUp ? held->composite : composite_;
        s.mass = body.mass;
        // A body whose centre is below the surface is not in flight: it is held where it is.
        if (length(s.posGlobal) < earth::radius) {
            if (held)
                held->valid = false;
            return;
        }
        double limit = thrustLoads(body, loads);  // until the first tank in use runs dry
        if (loads.massRate > 0.0)
            limit = std::min(limit, kMaxMassFraction * body.mass / loads.massRate);
        const double h =
            n + 1 < kMaxSubsteps && limit < remaining - kMinSubstep ? std::max(limit, kMinSubstep) : remaining;

        const BodyState next = rk4Step(s, loads, h);
        writeBack(body, next);
        remaining -= h;
        if (held && remaining <= 0.0)  // the members as the step wrote them: a burn is a change
            held->keep(body, loads, next, !takenUp);
        burn(body, h);
    }
}

double Propagator::thrustLoads(const Composite& c, BodyLoads& loads)
{
    double dry = std::numeric_limits<double>::infinity();
    for (const MemberPose& m : c.members) {
        for (const auto& t : m.vessel->thrusters) {
            double thrust = 0.0;
            const double flow = flowOf(*t, thrust);
            if (flow <= 0.0)
                continue;
            const VECTOR3 force = m.rotToRoot * (t->dir * thrust);          // root frame [N]
            const VECTOR3 arm = m.posRoot + m.rotToRoot * t->pos - c.cgRoot;  // from the centre of gravity [m]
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
            dry = std::min(dry, t->tank->mass() / tankFlow);
        }
    }
    return dry;
}

void Propagator::burn(const Composite& c, double h)
{
    for (const MemberPose& m : c.members) {
        for (const auto& t : m.vessel->thrusters) {
            double thrust = 0.0;
            const double flow = flowOf(*t, thrust);
            if (flow > 0.0)
                t->tank->setMass(std::max(0.0, t->tank->mass() - flow * h));
        }
    }
}

void Propagator::writeBack(const Composite& c, const BodyState& s)
{
    const Mat3 R0 = toMatrix(s.qBodyToGlobal);
    const VECTOR3 rootPos = s.posGlobal - R0 * c.cgRoot;
    const VECTOR3 omegaGlobal = R0 * s.omegaBody;
    for (const MemberPose& m : c.members) {
        // The root's pose in the root frame is the identity: its products are skipped.
        const bool root = &m == &c.members.front();
        KinematicState& k = m.vessel->changeState();
        k.posGlobal = root ? rootPos : rootPos + R0 * m.posRoot;
        // The root's attitude comes from the step's unit quaternion afresh each step, so it
        // carries no error from step to step; the others' products are made orthonormal.
        k.rotBodyToGlobal = root ? R0 : orthonormalised(R0 * m.rotToRoot);
        k.velGlobal = s.velGlobal + crossp(omegaGlobal, k.posGlobal - s.posGlobal);
        k.omegaBody = root ? s.omegaBody : m.rotToRoot.tmul(s.omegaBody);
    }
}

}  // namespace sim
