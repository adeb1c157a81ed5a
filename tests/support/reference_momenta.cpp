#include "tests/support/reference_momenta.h"

namespace testing_support::reference {

Momenta momentaOf(std::span<const MovingBody> bodies)
{
    Momenta t;
    for (const MovingBody& b : bodies) {
        t.mass += b.mass;
        t.cgPosGlobal += b.mass * b.posGlobal;
        t.momentumGlobal += b.mass * b.velGlobal;
    }
    t.cgPosGlobal = t.cgPosGlobal / t.mass;
    for (const MovingBody& b : bodies) {
        const VECTOR3 spinBody = times(b.inertiaBody, b.omegaBody);  // I w [kg m^2/s]
        t.angularMomentumGlobal += times(b.rotBodyToGlobal, spinBody) + b.mass * crossp(b.posGlobal - t.cgPosGlobal, b.velGlobal);
        t.kineticEnergy += 0.5 * b.mass * dotp(b.velGlobal, b.velGlobal) + 0.5 * dotp(b.omegaBody, spinBody);
    }
    return t;
}

}  // namespace testing_support::reference
