// A docked body's mass properties are held from step to step; whatever changes a member
// between steps (its place, spin, mass or moments, or the docking itself) must make the
// propagator build the body afresh. Each case is run by a propagator that stepped the
// body before and by a fresh one, from the same states: the two must agree.

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "sim/core/body_list.h"
#include "sim/physics/earth.h"
#include "sim/math/mat3.h"
#include "sim/physics/propagator.h"
#include "sim/physics/superstructure.h"
#include "tests/support/vector_expect.h"

namespace {

using Vessels = std::vector<std::unique_ptr<sim::VesselRecord>>;

// A 1000 t anchor and a 2 t tip 50 m above it, docked, in a 400 km orbit, turning slowly.
Vessels dockedPair()
{
    Vessels v;
    for (const char* name : {"Anchor", "Tip"}) {
        auto& r = v.emplace_back(std::make_unique<sim::VesselRecord>(name, "Test"));
        auto& d = r->docks.emplace_back(std::make_unique<HostDock>());
        d->owner = r.get();
    }
    v[0]->setEmptyMass(1e6), v[0]->setPmi({4, 5, 6});
    v[1]->setEmptyMass(2e3), v[1]->setPmi({1, 1, 1});
    sim::linkPorts(*v[0]->docks[0], *v[1]->docks[0]);
    const double r = sim::earth::radius + 400e3, speed = std::sqrt(sim::earth::mu / r);
    const sim::Mat3 R = sim::rotationFromAngles({0.2, -0.1, 0.4});
    const VECTOR3 w{0, 0, 1e-3};
    v[0]->changeState() = {{r, 0, 0}, {0, speed, 0}, R, R.tmul(w)};
    v[1]->changeState() = {{r + 50, 0, 0}, {0, speed + 0.05, 0}, R, R.tmul(w)};
    return v;
}

// The same vessels' states and properties in a second set, docked alike.
Vessels copyOf(const Vessels& from)
{
    Vessels v = dockedPair();
    for (std::size_t i = 0; i < from.size(); ++i) {
        v[i]->changeState() = from[i]->state();
        v[i]->setEmptyMass(from[i]->emptyMass());
        v[i]->setPmi(from[i]->pmi());
    }
    if (!from[0]->docks[0]->mate)
        sim::unlinkPort(*v[0]->docks[0]);
    return v;
}

// One step of `vessels` by `propagator`, body by body as the host lists them now.
void step(sim::Propagator& propagator, Vessels& vessels)
{
    sim::BodyList bodies;
    bodies.build(vessels);
    propagator.step(bodies.all(), 0.1, {});
}

}  // namespace

TEST(HeldBody, WhatChangesBetweenStepsIsTakenIntoAccount)
{
    const struct {
        const char* what;
        std::function<void(Vessels&)> change;
    } cases[] = {
        {"nothing", [](Vessels&) {}},
        {"both moved 1 km", [](Vessels& v) { for (auto& r : v) r->changeState().posGlobal.x += 1000.0; }},
        {"the tip moved 1 m", [](Vessels& v) { v[1]->changeState().posGlobal.z += 1.0; }},
        {"the root spun up", [](Vessels& v) { v[0]->changeState().omegaBody.x += 0.01; }},
        {"the tip pushed", [](Vessels& v) { v[1]->changeState().velGlobal.y += 1.0; }},
        {"the root turned", [](Vessels& v) { v[0]->changeState().rotBodyToGlobal = sim::rotationFromAngles({0.3, 0, 0}); }},
        {"the tip heavier", [](Vessels& v) { v[1]->setEmptyMass(v[1]->emptyMass() * 10.0); }},
        {"the root's moments", [](Vessels& v) { v[0]->setPmi({40, 5, 6}); }},
        {"undocked", [](Vessels& v) { sim::unlinkPort(*v[0]->docks[0]); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Vessels held = dockedPair();
        sim::Propagator stepped;
        step(stepped, held);
        step(stepped, held);
        c.change(held);
        Vessels fresh = copyOf(held);
        step(stepped, held);
        sim::Propagator first;
        step(first, fresh);
        for (std::size_t i = 0; i < held.size(); ++i) {
            EXPECT_VEC_NEAR(held[i]->state().posGlobal, fresh[i]->state().posGlobal, 1e-6) << i;
            EXPECT_VEC_NEAR(held[i]->state().velGlobal, fresh[i]->state().velGlobal, 1e-9) << i;
            EXPECT_VEC_NEAR(held[i]->state().omegaBody, fresh[i]->state().omegaBody, 1e-12) << i;
            for (int r = 0; r < 3; ++r)
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(held[i]->state().rotBodyToGlobal(r, k), fresh[i]->state().rotBodyToGlobal(r, k), 1e-12) << i;
        }
    }
}
