/*
 * Builds the attitude and inertia matrices: elementary axis rotations composed into the scenario
 * angle convention, rotations about an axis by Rodrigues' formula, point-mass inertia, a 3x3
 * inverse through cofactors, and Gram-Schmidt repair of a drifted rotation; the functions share no
 * state.
 */
#include "sim/math/mat3.h"

namespace sim {

namespace {
// All three elementary rotations are transposes of the usual active ones: +sin sits above the
// diagonal for x and z, and below it for y.
Mat3 rotX(double a)
{
    // Mat3 starts as the identity, so the axis's own row and column stay 1 and 0.
    Mat3 r;
    r(1, 1) = std::cos(a), r(1, 2) = std::sin(a);
    r(2, 1) = -std::sin(a), r(2, 2) = std::cos(a);
    return r;
}
Mat3 rotY(double b)
{
    Mat3 r;
    r(0, 0) = std::cos(b), r(0, 2) = -std::sin(b);
    r(2, 0) = std::sin(b), r(2, 2) = std::cos(b);
    return r;
}
Mat3 rotZ(double c)
{
    Mat3 r;
    r(0, 0) = std::cos(c), r(0, 1) = std::sin(c);
    r(1, 0) = -std::sin(c), r(1, 1) = std::cos(c);
    return r;
}
}  // namespace

Mat3 pointInertia(double m, const VECTOR3& d)
{
    // Example: m = 2 and d = (1, 0, 0) give d2 = 1 and a diagonal of (0, 2, 2) with zero
    // off-diagonal entries, so there is no inertia about the axis through the mass.
    const double d2 = dotp(d, d);
    Mat3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r(i, j) = m * ((i == j ? d2 : 0.0) - d[i] * d[j]);
    return r;
}

bool invert(const Mat3& A, Mat3& inverse)
{
    // The cofactors of the first row give det, and divided by it they also form the inverse's
    // first column.
    const double c00 = A(1, 1) * A(2, 2) - A(1, 2) * A(2, 1);
    const double c01 = A(1, 2) * A(2, 0) - A(1, 0) * A(2, 2);
    const double c02 = A(1, 0) * A(2, 1) - A(1, 1) * A(2, 0);
    const double det = A(0, 0) * c00 + A(0, 1) * c01 + A(0, 2) * c02;
    const double scale = std::abs(A(0, 0)) + std::abs(A(1, 1)) + std::abs(A(2, 2));
    // The negated tests also refuse a NaN det. Example: diag(1, 1, 1e-31) has det 1e-31, below
    // 1e-30·2³ = 8e-30, so it counts as singular.
    if (!(std::abs(det) > 1e-300) || !(std::abs(det) > 1e-30 * scale * scale * scale))
        return false;
    inverse(0, 0) = c00 / det;
    inverse(1, 0) = c01 / det;
    inverse(2, 0) = c02 / det;
    inverse(0, 1) = (A(0, 2) * A(2, 1) - A(0, 1) * A(2, 2)) / det;
    inverse(1, 1) = (A(0, 0) * A(2, 2) - A(0, 2) * A(2, 0)) / det;
    inverse(2, 1) = (A(0, 1) * A(2, 0) - A(0, 0) * A(2, 1)) / det;
    inverse(0, 2) = (A(0, 1) * A(1, 2) - A(0, 2) * A(1, 1)) / det;
    inverse(1, 2) = (A(0, 2) * A(1, 0) - A(0, 0) * A(1, 2)) / det;
    inverse(2, 2) = (A(0, 0) * A(1, 1) - A(0, 1) * A(1, 0)) / det;
    return true;
}

Mat3 rotationFromAngles(const VECTOR3& abc)
{
    // Because of the product order, a vector is turned by Rz first, then Ry, then Rx.
    return rotX(abc.x) * rotY(abc.y) * rotZ(abc.z);
}

Mat3 rotationAbout(const VECTOR3& u, double angle)
{
    // u must be unit length; a longer u scales the t and s terms, and the result is no rotation.
    const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
    Mat3 r;
    r(0, 0) = c + t * u.x * u.x, r(0, 1) = t * u.x * u.y - s * u.z, r(0, 2) = t * u.x * u.z + s * u.y;
    r(1, 0) = t * u.y * u.x + s * u.z, r(1, 1) = c + t * u.y * u.y, r(1, 2) = t * u.y * u.z - s * u.x;
    r(2, 0) = t * u.z * u.x - s * u.y, r(2, 1) = t * u.z * u.y + s * u.x, r(2, 2) = c + t * u.z * u.z;
    return r;
}

Mat3 orthonormalised(const Mat3& R)
{
    VECTOR3 c0{R(0, 0), R(1, 0), R(2, 0)};
    VECTOR3 c1{R(0, 1), R(1, 1), R(2, 1)};
    c0 = unit(c0);
    c1 = unit(c1 - dotp(c1, c0) * c0);
    // Keep the handedness of the input: the third column is fixed by the first two.
    VECTOR3 c2{R(0, 2), R(1, 2), R(2, 2)};
    VECTOR3 cross = crossp(c0, c1);
    // Only the sign of the old third column is used; its length and its parts along c0 and c1 are
    // discarded.
    if (dotp(cross, c2) < 0)
        cross = -cross;
    Mat3 out;
    for (int i = 0; i < 3; ++i) {
        out(i, 0) = c0[i];
        out(i, 1) = c1[i];
        out(i, 2) = cross[i];
    }
    return out;
}

}  // namespace sim
