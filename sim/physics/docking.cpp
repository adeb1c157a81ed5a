/*
 * Joins and parts docking ports. attachPorts refuses taken ports or ports already in one
 * superstructure. Otherwise it moves the lighter superstructure rigidly so its port meets the
 * other, links the ports, rebuilds the joined whole, makes it rigid and calls both modules' dock
 * events. detachPorts unlinks first so that the superstructures split, shares the separation speed
 * between the parts by mass, and tells both ports they have no mate.
 */
#include "sim/physics/docking.h"

#include <algorithm>

#include "sim/physics/composite.h"

namespace sim {

namespace {

void notifyDock(HostDock& port, OBJHANDLE mate)
{
    // A vessel without callbacks has no module to tell.
    if (VESSEL2* cb = port.owner->callbacks())
        cb->clbkDockEvent(port.index, mate);
}

double massOf(const std::vector<VesselRecord*>& group)
{
    double m = 0.0;
    for (const VesselRecord* v : group)
        m += v->mass();
    return m;
}

// An orthonormal triad (columns) from an approach direction and a rotation reference.
Mat3 portTriad(const VECTOR3& dir, const VECTOR3& rot)
{
    const VECTOR3 d = unit(dir);
    // Removing rot's component along d leaves r perpendicular; e.g. d (1,0,0) and rot (1,1,0) give
    // r (0,1,0) and t (0,0,1).
    const VECTOR3 r = unit(rot - dotp(rot, d) * d);
    const VECTOR3 t = crossp(d, r);
    Mat3 m;
    for (int i = 0; i < 3; ++i)
        m(i, 0) = d[i], m(i, 1) = r[i], m(i, 2) = t[i];
    return m;
}

// Moves the superstructure of `moving` rigidly so that its port `b` meets the fixed `a`.
void align(const HostDock& a, const HostDock& b, const std::vector<VesselRecord*>& movingGroup)
{
    const KinematicState& sa = a.owner->state();
    const KinematicState& sb = b.owner->state();
    // Target attitude of b's vessel: b's approach direction opposite a's, references parallel.
    const Mat3 target = portTriad(-(sa.rotBodyToGlobal * a.dir), sa.rotBodyToGlobal * a.rot);
    const Mat3 Rb = target * portTriad(b.dir, b.rot).transposed();
    // Rb is the attitude that carries b's own triad onto the target; delta is the global rotation
    // that brings the current attitude there.
    const Mat3 delta = Rb * sb.rotBodyToGlobal.transposed();
    const VECTOR3 pa = portPosGlobal(a);
    const VECTOR3 pb = portPosGlobal(b);
    for (VesselRecord* v : movingGroup) {
        KinematicState& s = v->changeState();
        // The spin is held fixed in the global frame and re-expressed in the new body frame.
        const VECTOR3 omegaGlobal = s.rotBodyToGlobal * s.omegaBody;
        // Each member is rotated about b's port position, which then lands on a's.
        s.posGlobal = pa + delta * (s.posGlobal - pb);
        s.rotBodyToGlobal = orthonormalised(delta * s.rotBodyToGlobal);
        s.omegaBody = s.rotBodyToGlobal.tmul(omegaGlobal);
    }
}

}  // namespace

bool attachPorts(HostDock& a, HostDock& b)
{
    if (a.mate || b.mate || a.owner == b.owner)
        return false;
    const auto groupA = superstructureOf(*a.owner);
    // Joining b's vessel into its own superstructure would close a loop, so it is refused.
    if (std::find(groupA.begin(), groupA.end(), b.owner) != groupA.end())
        return false;
    const auto groupB = superstructureOf(*b.owner);
    // On equal masses b's side moves.
    if (massOf(groupB) <= massOf(groupA))
        align(a, b, groupB);
    else
        align(b, a, groupA);

    // The ports are linked before the build, so superstructureOf returns both sides as one whole.
    linkPorts(a, b);
    Composite whole;
    whole.build(superstructureOf(*a.owner));
    makeRigid(whole);
    notifyDock(a, b.owner->handle());
    notifyDock(b, a.owner->handle());
    return true;
}

bool detachPorts(HostDock& port, double separationSpeed)
{
    HostDock* mate = port.mate;
    if (!mate)
        return false;
    // Unlinking first makes superstructureOf return the two parts separately.
    unlinkPort(port);

    if (separationSpeed != 0.0) {
        const auto partA = superstructureOf(*port.owner);
        const auto partB = superstructureOf(*mate->owner);
        const double mA = massOf(partA), mB = massOf(partB);
        if (mA + mB > 0.0) {
            const VECTOR3 axis = unit(portDirGlobal(port));  // from this port towards the mate
            for (VesselRecord* v : partA)
                v->changeState().velGlobal -= axis * (separationSpeed * mB / (mA + mB));
            for (VesselRecord* v : partB)
                v->changeState().velGlobal += axis * (separationSpeed * mA / (mA + mB));
        }
    }
    notifyDock(port, nullptr);
    notifyDock(*mate, nullptr);
    return true;
}

}  // namespace sim
