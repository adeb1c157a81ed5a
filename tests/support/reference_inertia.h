// Mass-property truths for tests: a composite's mass, centre of gravity and inertia by
// the parallel-axis (Steiner) sum, and the moments of the shapes the tether is built of,
// in plain arrays so that nothing of the host's matrix code is in them.
//
// Sources: H. Goldstein, C. Poole and J. Safko, Classical Mechanics (3rd ed., 2002),
// Ch. 5 (the inertia tensor, its change of frame R I R^T, and the parallel-axis theorem
// I = I_cg + m (|d|^2 E - d d^T)); J. L. Meriam and L. G. Kraige, Engineering Mechanics:
// Dynamics, Appendix B (moments of homogeneous solids: the slender rod, m L^2 / 12 about
// its centre).
#pragma once

#include <array>
#include <span>

#include "host/vector.h"

namespace testing_support::reference {

// A 3 x 3 matrix, row by row (the layout of the host's own, so its rows copy across).
using Tensor3 = std::array<std::array<double, 3>, 3>;

Tensor3 diagonalTensor(const VECTOR3& d);
// M v.
VECTOR3 times(const Tensor3& M, const VECTOR3& v);
// M^T v.
VECTOR3 transposeTimes(const Tensor3& M, const VECTOR3& v);
// R I R^T: the tensor I of a body whose frame R maps into the outer frame, in the outer
// frame (Goldstein, Ch. 5).
Tensor3 rotatedTensor(const Tensor3& R, const Tensor3& I);

// One body of a composite: its mass, its centre of gravity and its inertia about that
// centre, both in the composite's frame.
struct MassElement {
    double mass = 0.0;   // [kg]
    VECTOR3 pos{};       // centre of gravity [m]
    Tensor3 inertia{};   // about its own centre of gravity [kg m^2]
};

struct MassTotals {
    double mass = 0.0;   // [kg]
    VECTOR3 cg{};        // centre of gravity, the elements' frame [m]
    Tensor3 inertia{};   // about cg, the elements' frame [kg m^2]
};

// The parallel-axis sum: M = sum m_i, cg = sum m_i p_i / M,
// I = sum (I_i + m_i (|d_i|^2 E - d_i d_i^T)) with d_i = p_i - cg (Goldstein, Ch. 5).
MassTotals parallelAxisSum(std::span<const MassElement> elements);

// The moment of a point mass m [kg] at distance d [m] from an axis: m d^2, the
// parallel-axis term of any body about an axis d from its centre [kg m^2].
inline double offsetMoment(double mass, double distance)
{
    return mass * distance * distance;
}

// A slender rod of mass m [kg] and length L [m] about an axis through its centre,
// across it: m L^2 / 12 [kg m^2] (Meriam and Kraige, Appendix B).
inline double rodMomentAcross(double mass, double rodLength)
{
    return mass * rodLength * rodLength / 12.0;
}

}  // namespace testing_support::reference
