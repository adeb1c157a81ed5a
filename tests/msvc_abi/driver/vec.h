// VECTOR3 arithmetic for working out expected values (the host's helpers are inline in
// its headers; these are the driver's own).
#pragma once

#include "host_interface.h"
#include "runtime.h"

inline VECTOR3 vec(double x, double y, double z) { return VECTOR3{{x, y, z}}; }
inline VECTOR3 operator+(const VECTOR3& a, const VECTOR3& b) { return vec(a.x + b.x, a.y + b.y, a.z + b.z); }
inline VECTOR3 operator-(const VECTOR3& a, const VECTOR3& b) { return vec(a.x - b.x, a.y - b.y, a.z - b.z); }
inline VECTOR3 operator*(const VECTOR3& a, double s) { return vec(a.x * s, a.y * s, a.z * s); }
inline double dot(const VECTOR3& a, const VECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline VECTOR3 cross(const VECTOR3& a, const VECTOR3& b)
{
    return vec(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
inline double norm(const VECTOR3& a) { return rt::sqrt(dot(a, a)); }
inline VECTOR3 unitVec(const VECTOR3& a) { return a * (1 / norm(a)); }
