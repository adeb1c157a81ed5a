/*
 * Works out the payload angle the tether module should report, using the same vessel-to-global
 * mapping as the fake host, and picks state vectors that give a wanted angle. placeVessel sets the
 * frame and the centre of gravity that the other functions read.
 */
#include "payload_geometry.h"

#include "vec.h"

namespace payload {

VECTOR3 toGlobal(const fake::Vessel& v, const VECTOR3& local)
{
    VECTOR3 g;
    for (int i = 0; i < 3; ++i)
        g.data[i] = v.rot[i][0] * local.x + v.rot[i][1] * local.y + v.rot[i][2] * local.z + v.globalPos.data[i];
    return g;
}

namespace {

VECTOR3 tetherDirection(const fake::Vessel& v)
{
    return unitVec(toGlobal(v, v.dock[kPort].pos) - toGlobal(v, v.superstructureCG));
}

}  // namespace

void placeVessel(fake::Vessel& v)
{
    static const double cyclic[3][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            v.rot[i][j] = cyclic[i][j];
    }
    v.globalPos = vec(-1.5e6, 6.6e6, 0.4e6);
    v.superstructureCG = vec(0.5, -0.25, 1200);
}

double expectedAngle(const fake::Vessel& v)
{
    const VECTOR3 tether = tetherDirection(v);
    const VECTOR3 velocity = unitVec(v.rvel);
    // The orbit normal (velocity × position) crossed with the velocity gives the in-plane
    // direction normal to the velocity, on the position's side.
    const VECTOR3 up = unitVec(cross(unitVec(cross(velocity, unitVec(v.rpos))), velocity));
    const double a1 = rt::acos(dot(tether, up));
    const double a2 = rt::acos(dot(tether, velocity));
    return a2 < 3.14159265358979 / 2 ? -a1 : a1;
}

void aimAngle(fake::Vessel& v, double c, double s)
{
    const VECTOR3 t = tetherDirection(v);
    VECTOR3 e = cross(t, vec(0, 0, 1));
    // A tether nearly along global z would make e tiny, so global y is used instead.
    if (norm(e) < 0.1)
        e = cross(t, vec(0, 1, 0));
    e = unitVec(e);
    const VECTOR3 up = unitVec(t * c + e * s);
    const VECTOR3 along = unitVec(t * -s + e * c);
    v.rpos = up * 6.9e6 + along * 2.0e5;
    v.rvel = along * 7.6e3;
}

}  // namespace payload
