/*
 * Plain-array mass-property arithmetic that tests use as an independent reference: diagonal
 * tensors, M v and M^T v products, the frame change R I R^T, and the parallel-axis total of a
 * composite. parallelAxisSum makes two passes over the elements. The first totals the mass and the
 * mass-weighted centre. The second adds each element's own inertia plus its offset term about that
 * centre.
 */
#include "tests/support/reference_inertia.h"

namespace testing_support::reference {

Tensor3 diagonalTensor(const VECTOR3& d)
{
    return {{{d.x, 0, 0}, {0, d.y, 0}, {0, 0, d.z}}};
}

VECTOR3 times(const Tensor3& M, const VECTOR3& v)
{
    VECTOR3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i] += M[i][j] * v[j];
    return r;
}

VECTOR3 transposeTimes(const Tensor3& M, const VECTOR3& v)
{
    VECTOR3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i] += M[j][i] * v[j];
    return r;
}

Tensor3 rotatedTensor(const Tensor3& R, const Tensor3& I)
{
    Tensor3 out{};
    // R[j][l] reads R transposed, so each entry sums R_ik I_kl R_jl, which is (R I R^T)_ij.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                for (int l = 0; l < 3; ++l)
                    out[i][j] += R[i][k] * I[k][l] * R[j][l];
    return out;
}

MassTotals parallelAxisSum(std::span<const MassElement> elements)
{
    MassTotals t;
    for (const MassElement& e : elements) {
        t.mass += e.mass;
        t.cg += e.mass * e.pos;
    }
    // The second loop needs this finished centre, so the two passes cannot be merged.
    t.cg = t.cg / t.mass;
    for (const MassElement& e : elements) {
        // Example: two 1 kg points at z = 0 and z = 2 give cg z = 1 and d = (0, 0, ±1), so each
        // adds 1 to Ixx and Iyy and 0 to Izz.
        const VECTOR3 d = e.pos - t.cg;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                t.inertia[i][j] += e.inertia[i][j] + e.mass * ((i == j ? dotp(d, d) : 0.0) - d[i] * d[j]);
    }
    return t;
}

}  // namespace testing_support::reference
