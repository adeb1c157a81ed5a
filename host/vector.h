// VECTOR3: the host's three-component vector of doubles, and its helpers.
// Units and frame are those of the quantity it holds (metres in vessel axes unless noted).
//
// The host declares VECTOR3 as a union of (x, y, z) with `double data[3]`: 24 bytes,
// x at 0, y at 8, z at 16. Its anonymous inner structure is a language extension, so here
// it is a plain structure of the same layout, indexed through operator[]. The layout is
// what crosses the interface, and GCC's decorated names do not tell a union from a
// structure; the MSVC-ABI driver of the tests declares the union itself.
#pragma once

#include <cmath>
#include <cstddef>

struct VECTOR3 {
    double x;
    double y;
    double z;

    // Component k (0 = x, 1 = y, 2 = z).
    double& operator[](int k) { return this->*members[k]; }
    double operator[](int k) const { return this->*members[k]; }

private:
    static constexpr double VECTOR3::*members[3] = {&VECTOR3::x, &VECTOR3::y, &VECTOR3::z};
};
static_assert(sizeof(VECTOR3) == 24 && alignof(VECTOR3) == 8, "VECTOR3 is three doubles");
static_assert(offsetof(VECTOR3, x) == 0 && offsetof(VECTOR3, y) == 8 && offsetof(VECTOR3, z) == 16,
              "VECTOR3 holds x, y, z in that order");

// The helpers are inline in the host's headers too: nothing of them is imported.
inline VECTOR3 operator+(const VECTOR3& a, const VECTOR3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline VECTOR3 operator-(const VECTOR3& a, const VECTOR3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline VECTOR3 operator-(const VECTOR3& a) { return {-a.x, -a.y, -a.z}; }
inline VECTOR3 operator*(const VECTOR3& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline VECTOR3 operator*(double s, const VECTOR3& a) { return a * s; }
inline VECTOR3 operator/(const VECTOR3& a, double s) { return {a.x / s, a.y / s, a.z / s}; }
inline VECTOR3& operator+=(VECTOR3& a, const VECTOR3& b) { return a = a + b; }
inline VECTOR3& operator-=(VECTOR3& a, const VECTOR3& b) { return a = a - b; }
inline VECTOR3& operator*=(VECTOR3& a, double s) { return a = a * s; }
inline VECTOR3& operator/=(VECTOR3& a, double s) { return a = a / s; }

inline double dotp(const VECTOR3& a, const VECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline VECTOR3 crossp(const VECTOR3& a, const VECTOR3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Euclidean length.
inline double length(const VECTOR3& a) { return std::sqrt(dotp(a, a)); }
// The vector divided by its length (no guard: a zero vector gives NaN components).
inline VECTOR3 unit(const VECTOR3& a) { return a / length(a); }
// Scales `a` to unit length in place.
inline void normalise(VECTOR3& a) { a /= length(a); }
