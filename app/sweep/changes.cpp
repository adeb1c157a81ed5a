/*
 * Applies a sweep's values to a loaded scenario and checks a sweep plan before any run. Each
 * setter reads a vessel's docked whole through wholeOf and shifts every member's state together,
 * so the whole keeps its shape. Spin scales the rotation about the present axis, swing turns the
 * whole about that axis, altitude puts the centre of gravity on a circular orbit, and mass sets
 * one vessel's empty mass. checkPlan reports the same problems, plus duplicates, as input errors.
 */
#include "app/sweep/changes.h"

#include <cmath>
#include <numbers>
#include <set>
#include <stdexcept>
#include <utility>

#include "sim/base/errors.h"
#include "sim/base/shown_text.h"
#include "sim/records/body.h"
#include "sim/records/vessel_record.h"
#include "sim/math/mat3.h"
#include "sim/scenario/scenario_run.h"

namespace app::sweep {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// A docked whole (or a lone vessel) as it is now: its members and figures, copied, since
// every change makes the host measure its bodies afresh.
struct Whole {
    std::vector<sim::VesselRecord*> members;
    VECTOR3 cg{}, cgVel{}, omega{};
};

Whole wholeOf(sim::Host& host, const std::string& vessel)
{
    sim::VesselRecord* v = host.findVessel(vessel);
    if (!v)
        throw std::runtime_error("no vessel " + sim::excerpt(vessel) + " in the scenario");
    const sim::Body& b = host.bodyOf(*v);
    return {{b.members.begin(), b.members.end()}, b.cgPosGlobal, b.cgVelGlobal, b.omegaGlobal};
}

std::string spinProblem(const Whole& w, const std::string& vessel)
{
    // With a zero rate there is no axis to scale or turn about, and setSpin would divide by zero.
    return length(w.omega) > 0.0 ? std::string()
                                 : "the docked whole of " + sim::excerpt(vessel) + " does not spin: it has no spin axis";
}
std::string orbitProblem(const Whole& w, const std::string& vessel)
{
    // r × v is zero when the velocity is radial or either vector is zero, and then there is no
    // orbit plane and no ahead direction.
    return length(crossp(w.cg, w.cgVel)) > 0.0
               ? std::string()
               : "the centre of gravity of " + sim::excerpt(vessel) + " moves radially: its orbit has no plane";
}
void require(const std::string& problem)
{
    if (!problem.empty())
        throw std::runtime_error(problem);
}

void setSpin(sim::Host& host, const std::string& vessel, double degPerS)
{
    const Whole w = wholeOf(host, vessel);
    require(spinProblem(w, vessel));
    // Scaled, so that the spin axis stays as it is. The present spin set again (the same
    // rate to 12 digits, within the rounding of the conversions) changes nothing.
    const double k = degPerS * kDegree / length(w.omega);
    if (std::abs(k - 1.0) < 1e-12)
        return;
    // Each member gets dOmega × (its offset from cg), the rigid-body velocity change for a spin
    // going from omega to k·omega. Doubling the spin gives k = 2 and adds one more omega × offset.
    const VECTOR3 dOmega = w.omega * (k - 1.0);
    for (sim::VesselRecord* m : w.members) {
        sim::KinematicState& s = m->changeState();
        s.velGlobal += crossp(dOmega, s.posGlobal - w.cg);
        s.omegaBody *= k;
    }
}

void setSwing(sim::Host& host, const std::string& vessel, double deg)
{
    const Whole w = wholeOf(host, vessel);
    require(spinProblem(w, vessel));
    if (deg == 0.0)
        return;
    // Positions and velocities turn about the centre of gravity and its velocity, so the whole's
    // centre of gravity and its motion stay as they were.
    const sim::Mat3 q = sim::rotationAbout(unit(w.omega), deg * kDegree);
    for (sim::VesselRecord* m : w.members) {
        sim::KinematicState& s = m->changeState();
        s.posGlobal = w.cg + q * (s.posGlobal - w.cg);
        s.velGlobal = w.cgVel + q * (s.velGlobal - w.cgVel);
        s.rotBodyToGlobal = q * s.rotBodyToGlobal;  // the spin, in the vessel's frame, stays as it was
    }
}

void setAltitude(sim::Host& host, const std::string& vessel, double km)
{
    const Whole w = wholeOf(host, vessel);
    require(orbitProblem(w, vessel));
    // The height is measured from the mean radius: 400 km gives r = mean radius + 400000 m.
    const double r = sim::earthMeanRadius() + km * 1000.0;
    const VECTOR3 up = unit(w.cg);
    // (r × v) × r is v's component perpendicular to the radius, so the new velocity is horizontal
    // and in the sense of the motion.
    const VECTOR3 ahead = unit(crossp(crossp(w.cg, w.cgVel), w.cg));
    const VECTOR3 dPos = up * r - w.cg;
    // The circular speed is sqrt(mu / r). One shift for all members keeps their offsets and
    // relative velocities.
    const VECTOR3 dVel = ahead * std::sqrt(sim::earthGravitationalParameter() / r) - w.cgVel;
    for (sim::VesselRecord* m : w.members) {
        sim::KinematicState& s = m->changeState();
        s.posGlobal += dPos;
        s.velGlobal += dVel;
    }
}

void setMass(sim::Host& host, const std::string& vessel, double kg)
{
    sim::VesselRecord* v = host.findVessel(vessel);
    if (!v)
        throw std::runtime_error("no vessel " + sim::excerpt(vessel) + " in the scenario");
    // Unlike the other setters, this acts on the named vessel alone, not on its whole.
    v->setEmptyMass(kg);
}

}  // namespace

void applyValues(sim::Host& host, const Plan& plan, const std::vector<double>& values)
{
    using Setter = void (*)(sim::Host&, const std::string&, double);
    // values is indexed like plan.parameters. Quantities are applied mass first, then altitude,
    // swing and spin, and within each quantity in plan order. Step matches no entry here.
    const std::pair<Quantity, Setter> order[] = {
        {Quantity::Mass, setMass}, {Quantity::Altitude, setAltitude}, {Quantity::Swing, setSwing}, {Quantity::Spin, setSpin}};
    for (const auto& [quantity, set] : order) {
        for (std::size_t i = 0; i < plan.parameters.size(); ++i) {
            if (plan.parameters[i].quantity == quantity)
                set(host, plan.parameters[i].vessel, values[i]);
        }
    }
    // This check runs after every change, so it catches a vessel put underground whichever
    // parameter did it.
    for (std::size_t i = 0; i < host.vesselCount(); ++i) {
        const sim::VesselRecord& v = *host.vesselAt(i);
        if (length(v.state().posGlobal) <= sim::earthMeanRadius())
            throw std::runtime_error("the changes put " + sim::excerpt(v.name()) + " below the Earth's surface");
    }
}

void checkPlan(const std::filesystem::path& root, const Plan& plan, const std::filesystem::path& sweepFile)
{
    sim::ScenarioRun run(root, sim::readScenario(plan.scenarioFile));
    // A whole is keyed by its first member, so spin set on two vessels of one docked whole
    // collides, while mass is keyed by the vessel itself.
    std::set<std::pair<const sim::VesselRecord*, Quantity>> set;  // by each whole's root
    for (const Parameter& p : plan.parameters) {
        if (p.quantity == Quantity::Step)
            continue;
        const std::string where = "at /parameters/" + p.name + ": ";
        if (!run.host().findVessel(p.vessel))
            throw sim::InputError(sweepFile, where + "no vessel " + sim::excerpt(p.vessel) + " in the scenario " +
                                                 plan.scenarioFile.string());
        const Whole w = wholeOf(run.host(), p.vessel);
        std::string problem;
        if (p.quantity == Quantity::Spin || p.quantity == Quantity::Swing)
            problem = spinProblem(w, p.vessel);
        else if (p.quantity == Quantity::Altitude)
            problem = orbitProblem(w, p.vessel);
        if (!problem.empty())
            throw sim::InputError(sweepFile, where + problem);
        const sim::VesselRecord* key = p.quantity == Quantity::Mass ? run.host().findVessel(p.vessel) : w.members.front();
        if (!set.emplace(key, p.quantity).second)
            throw sim::InputError(sweepFile, where + "another parameter sets this on the same " +
                                                 (p.quantity == Quantity::Mass ? "vessel" : "docked whole"));
    }
}

}  // namespace app::sweep
