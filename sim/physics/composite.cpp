/*
 * Builds the rigid-body view of a list of vessels, root first. buildMassProperties takes each
 * member's mass and its pose relative to the root, then sums the total mass, the centre of gravity
 * and the inertia about that centre. build adds the angular momentum from each member's own spin
 * and from its motion relative to the centre. angularVelocity turns that momentum back into one
 * spin in the root frame, and makeRigid writes it to every member with the centre's velocity, so
 * build must come before makeRigid.
 */
#include "sim/physics/composite.h"

namespace sim {

Mat3 vesselInertia(const VesselRecord& v)
{
    // Only the diagonal moments are used, so the vessel frame is taken as the principal axes.
    return diagonal(v.pmi() * v.mass());
}

void Composite::buildMassProperties(std::span<VesselRecord* const> vessels)
{
    members.clear();
    mass = 0.0;
    if (vessels.empty())
        return;
    const KinematicState& root = vessels.front()->state();
    VECTOR3 weighted{0.0, 0.0, 0.0};
    VECTOR3 momentum{0.0, 0.0, 0.0};
    const Mat3 rootTransposed = root.rotBodyToGlobal.transposed();
    for (VesselRecord* v : vessels) {
        MemberPose m;
        m.vessel = v;
        m.mass = v->mass();
        if (v != vessels.front()) {
            // The global offset is rotated into the root frame by the transpose, which inverts an
            // orthonormal rotation.
            m.posRoot = rootTransposed * (v->state().posGlobal - root.posGlobal);
            m.rotToRoot = rootTransposed * v->state().rotBodyToGlobal;
        }  // the root is at the root frame's origin, its axes the root frame's, exactly
        members.push_back(m);
        mass += m.mass;
        weighted += m.mass * m.posRoot;
        momentum += m.mass * v->state().velGlobal;
    }
    // With zero total mass the centre of gravity sits at the root origin and its velocity is the
    // root's.
    cgRoot = mass > 0.0 ? weighted / mass : VECTOR3{0.0, 0.0, 0.0};
    cgPosGlobal = root.posGlobal + root.rotBodyToGlobal * cgRoot;
    cgVelGlobal = mass > 0.0 ? momentum / mass : root.velGlobal;

    // A lone vessel's centre of gravity is its origin, so no parallel-axis term applies.
    if (members.size() == 1) {  // a lone vessel: its own inertia
        inertia = vesselInertia(*vessels.front());
        return;
    }
    inertia = zeroMatrix();
    for (const MemberPose& m : members)
        inertia = inertia + rotateTensor(m.rotToRoot, vesselInertia(*m.vessel)) + pointInertia(m.mass, m.posRoot - cgRoot);
}

void Composite::build(std::span<VesselRecord* const> vessels)
{
    buildMassProperties(vessels);
    VECTOR3 L{0.0, 0.0, 0.0};
    if (members.empty()) {
        angularMomentumGlobal = L;
        return;
    }
    const KinematicState& root = members.front().vessel->state();
    for (const MemberPose& m : members) {
        const Mat3 own = rotateTensor(m.rotToRoot, vesselInertia(*m.vessel));
        const KinematicState& s = m.vessel->state();
        // The member's spin goes into the root frame, through its rotated inertia and then to the
        // global frame; m r x v adds its motion about the centre.
        L += root.rotBodyToGlobal * (own * (m.rotToRoot * s.omegaBody)) + m.mass * crossp(s.posGlobal - cgPosGlobal, s.velGlobal - cgVelGlobal);
    }
    angularMomentumGlobal = L;
}

VECTOR3 Composite::angularVelocity() const
{
    Mat3 inverse;
    const KinematicState& root = members.front().vessel->state();
    if (!invert(inertia, inverse))
        return root.omegaBody;
    return inverse * root.rotBodyToGlobal.tmul(angularMomentumGlobal);
}

void makeRigid(const Composite& c)
{
    if (c.members.empty())
        return;
    const KinematicState& root = c.members.front().vessel->state();
    const VECTOR3 omegaRoot = c.angularVelocity();
    const VECTOR3 omegaGlobal = root.rotBodyToGlobal * omegaRoot;
    for (const MemberPose& m : c.members) {
        KinematicState& s = m.vessel->changeState();
        s.velGlobal = c.cgVelGlobal + crossp(omegaGlobal, s.posGlobal - c.cgPosGlobal);
        // The shared spin is re-expressed in each member's own frame through the transpose of its
        // rotation to the root.
        s.omegaBody = m.rotToRoot.tmul(omegaRoot);
    }
}

}  // namespace sim
