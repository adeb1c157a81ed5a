// The capture search against an exhaustive reference written here: every pair of vessels
// i < j, every port of i, then every port of j, both free, |pa - pb|^2 <= d^2, not
// suppressed (the rule and the order the host's capture always had). The two must agree
// exactly, pair for pair and in order, on random layouts and at the edges of the cells.

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "sim/physics/capture_search.h"
#include "sim/physics/docking.h"
#include "sim/math/quaternion.h"

namespace {

using Vessels = std::vector<std::unique_ptr<sim::VesselRecord>>;

sim::VesselRecord& addVessel(Vessels& vessels, const VECTOR3& posGlobal, const sim::Mat3& R = sim::Mat3::identity())
{
    auto& v = vessels.emplace_back(std::make_unique<sim::VesselRecord>("V" + std::to_string(vessels.size()), "Test"));
    v->changeState().posGlobal = posGlobal;
    v->changeState().rotBodyToGlobal = R;
    return *v;
}

HostDock& addPort(sim::VesselRecord& v, const VECTOR3& pos)
{
    auto& d = v.docks.emplace_back(std::make_unique<HostDock>());
    d->owner = &v;
    d->index = static_cast<int>(v.docks.size() - 1);
    d->pos = pos, d->dir = {0, 0, 1}, d->rot = {0, 1, 0};
    return *d;
}

std::vector<sim::PortPair> exhaustiveSearch(const Vessels& vessels, double d, const sim::PortPairFilter& suppressed)
{
    std::vector<sim::PortPair> pairs;
    for (std::size_t i = 0; i < vessels.size(); ++i)
        for (std::size_t j = i + 1; j < vessels.size(); ++j)
            for (const auto& a : vessels[i]->docks)
                for (const auto& b : vessels[j]->docks) {
                    if (a->mate || b->mate)
                        continue;
                    const VECTOR3 gap = sim::portPosGlobal(*a) - sim::portPosGlobal(*b);
                    if (dotp(gap, gap) <= d * d && !(suppressed && suppressed(*a, *b)))
                        pairs.push_back({a.get(), b.get()});
                }
    return pairs;
}

using Method = sim::CaptureSearch::Method;
constexpr Method kMethods[] = {Method::Automatic, Method::Pairwise, Method::Cells};

const char* nameOf(Method m)
{
    return m == Method::Automatic ? "automatic" : m == Method::Pairwise ? "pairwise" : "cells";
}

std::vector<sim::PortPair> search(const Vessels& vessels, double d, Method method, const sim::PortPairFilter& suppressed = {})
{
    std::vector<sim::PortPair> pairs{{nullptr, nullptr}};  // emptied by the search
    sim::CaptureSearch().find(vessels, d, suppressed, pairs, method);
    return pairs;
}

// A set of port pairs, either order, as a suppression filter.
struct PairSet {
    std::set<std::pair<const HostDock*, const HostDock*>> pairs;
    void add(const HostDock& a, const HostDock& b) { pairs.insert(std::minmax(&a, &b)); }
    sim::PortPairFilter filter() const
    {
        return [this](const HostDock& a, const HostDock& b) { return pairs.count(std::minmax(&a, &b)) > 0; };
    }
};

struct LayoutCase {
    unsigned seed;
    int vessels;
    double captureDistance;  // [m]
};

// `count` vessels at random attitudes, 0 to 4 ports each at random places in the vessel,
// around a 400 km orbit radius (positions of 6.8e6 m, as the host sees them). Half the
// vessels put their first port 0.97 to 1.03 capture distances from a port of an earlier
// vessel, so that many pairs lie on either side of the limit; one in ten vessels has a
// port docked to another vessel's.
Vessels randomLayout(const LayoutCase& c)
{
    std::mt19937 rng(c.seed);
    std::uniform_real_distribution<double> within(-1.0, 1.0), reach(0.97, 1.03), coin(0.0, 1.0);
    std::normal_distribution<double> normal;
    std::uniform_int_distribution<int> portCount(0, 4);
    const double d = c.captureDistance;
    const VECTOR3 centre{6.771e6, 0.0, 0.0};
    const double halfSide = 3.0 * d * std::cbrt(c.vessels);
    Vessels vessels;
    std::vector<HostDock*> ports;
    for (int k = 0; k < c.vessels; ++k) {
        const sim::Mat3 R = sim::toMatrix(sim::Quat{normal(rng), normal(rng), normal(rng), normal(rng)}.normalised());
        sim::VesselRecord& v = addVessel(vessels, centre + VECTOR3{within(rng), within(rng), within(rng)} * halfSide, R);
        const int n = portCount(rng);
        for (int p = 0; p < n; ++p)
            addPort(v, VECTOR3{within(rng), within(rng), within(rng)} * 2.0);
        if (n > 0 && !ports.empty() && coin(rng) < 0.5) {
            const HostDock& near = *ports[std::uniform_int_distribution<std::size_t>(0, ports.size() - 1)(rng)];
            const VECTOR3 target = sim::portPosGlobal(near) + unit(VECTOR3{normal(rng), normal(rng), normal(rng)}) * (d * reach(rng));
            v.changeState().posGlobal = target - R * v.docks[0]->pos;
        }
        for (const auto& dock : v.docks)
            ports.push_back(dock.get());
    }
    for (const auto& v : vessels) {
        if (v->docks.empty() || coin(rng) >= 0.1)
            continue;
        HostDock& mine = *v->docks.back();
        HostDock& other = *ports[std::uniform_int_distribution<std::size_t>(0, ports.size() - 1)(rng)];
        if (!mine.mate && !other.mate && other.owner != v.get())
            sim::linkPorts(mine, other);
    }
    return vessels;
}

}  // namespace

TEST(CaptureSearch, FindsWhatTheExhaustiveSearchFindsOnRandomLayouts)
{
    const LayoutCase cases[] = {
        {1, 400, 0.1},  // the host's default capture distance
        {2, 300, 1.0},
        {3, 500, 0.37},
        {4, 250, 2.5e-3},
    };
    sim::CaptureSearch reused;  // its storage carried from layout to layout must not show
    std::vector<sim::PortPair> found;
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        const Vessels vessels = randomLayout(c);
        const auto all = exhaustiveSearch(vessels, c.captureDistance, {});
        ASSERT_GT(all.size(), 40u);  // the layout does test something
        for (const Method m : kMethods) {
            EXPECT_EQ(search(vessels, c.captureDistance, m), all) << nameOf(m);
            reused.find(vessels, c.captureDistance, {}, found, m);
            EXPECT_EQ(found, all) << nameOf(m) << ", storage reused";
        }

        // Suppress about a third of the pairs found, and some pairs of ports far apart.
        std::mt19937 rng(c.seed + 100);
        PairSet suppressed;
        for (const sim::PortPair& p : all)
            if (rng() % 3 == 0)
                suppressed.add(*p.a, *p.b);
        std::vector<const HostDock*> ports;
        for (const auto& v : vessels)
            for (const auto& dock : v->docks)
                ports.push_back(dock.get());
        for (int k = 0; k < 50; ++k)
            suppressed.add(*ports[rng() % ports.size()], *ports[rng() % ports.size()]);
        const auto expected = exhaustiveSearch(vessels, c.captureDistance, suppressed.filter());
        EXPECT_LT(expected.size(), all.size());
        for (const Method m : kMethods)
            EXPECT_EQ(search(vessels, c.captureDistance, m, suppressed.filter()), expected) << nameOf(m);
    }
}

TEST(CaptureSearch, JoinsAtExactlyTheCaptureDistanceAndAcrossCellBoundaries)
{
    constexpr double kMax = std::numeric_limits<double>::max();
    // Ports at their vessel's origin, attitudes the identity: a port's global position is
    // its vessel's, exactly. Every figure is exact in binary, so each gap is exactly as
    // written and the rule |gap|^2 <= d^2 decides alone.
    const struct {
        VECTOR3 a, b;
        double d;
        bool joined;
    } cases[] = {
        {{1, 0, 0}, {1.5, 0, 0}, 0.5, true},                          // d along x, on multiples of d
        {{1, 0, 0}, {std::nextafter(1.5, 2.0), 0, 0}, 0.5, false},    // one ulp beyond d
        {{-0.25, 0, 0}, {0.25, 0, 0}, 0.5, true},                     // across the origin
        {{0, -0.5, 0}, {0, 0, 0}, 0.5, true},                         // from the negative side
        {{0, 0, 0}, {0.375, 0.5, 0}, 0.625, true},                    // a 3-4-5 diagonal of exactly d
        {{-0.375, 0, -0.5}, {0, 0, 0}, 0.625, true},
        {{0, 0, 0}, {0.3125, 0.3125, 0.3125}, 0.5, false},            // a corner cell, 0.54 m away
        {{7e6, -2e6, 3e6}, {7e6, -2e6, 3e6 + 0.5}, 0.5, true},        // at orbit scale
        {{7e6, 0, 0}, {std::nextafter(7e6 + 0.5, 1e7), 0, 0}, 0.5, false},  // one ulp beyond d there
        {{2, 2, 2}, {2, 2, 2}, 0.0, true},                            // a zero distance: coincident only
        {{-1e150, 0, 0}, {1e150, 0, 0}, 1e308, true},                 // cells wider than the largest double
        {{kMax, 0, 0}, {kMax, 0, 0}, 0.5, true},                      // a reach beyond the largest double
        {{0, -kMax, 0}, {0, -kMax, 0}, 0.5, true},
        {{kMax, 0, 0}, {std::nextafter(kMax, 0.0), 0, 0}, 0.5, false},
    };
    for (const auto& c : cases) {
        Vessels vessels;
        addPort(addVessel(vessels, c.a), {0, 0, 0});
        addPort(addVessel(vessels, c.b), {0, 0, 0});
        for (const Method m : kMethods) {
            const auto found = search(vessels, c.d, m);
            EXPECT_EQ(found.size(), c.joined ? 1u : 0u) << nameOf(m) << ": a (" << c.a.x << ", " << c.a.y << ", " << c.a.z
                                                        << "), b (" << c.b.x << ", " << c.b.y << ", " << c.b.z << "), d " << c.d;
            EXPECT_EQ(found, exhaustiveSearch(vessels, c.d, {}));
        }
    }

    // A sweep: pairs d apart, and within and beyond by an ulp and by 1e-7 d (more than the
    // rounding of positions at orbit scale), up and down the axes and diagonals, starting at
    // every eighth of d over two cells, around the origin and at orbit scale.
    const int starts = static_cast<int>(2 * 8 * sim::CaptureSearch::kCellReaches);
    for (const double d : {0.1, 0.5, 1.0}) {
        for (const double base : {-6.771e6, -1.0, 0.0, 2.0, 6.771e6}) {
            int joined = 0, apart = 0;
            for (int k = 0; k <= starts; ++k) {
                const VECTOR3 a{base + d * k / 8.0, base - d * k / 8.0, base + d * k / 8.0};
                for (const VECTOR3 step : {VECTOR3{1, 0, 0}, VECTOR3{0, 1, 0}, VECTOR3{0, 0, -1}, unit(VECTOR3{1, 1, 1}),
                                           unit(VECTOR3{-1, 1, -1})}) {
                    for (const double scale : {1.0 - 1e-7, 1.0 - 1e-15, 1.0, 1.0 + 1e-15, 1.0 + 1e-7}) {
                        Vessels vessels;
                        addPort(addVessel(vessels, a), {0, 0, 0});
                        addPort(addVessel(vessels, a + step * (d * scale)), {0, 0, 0});
                        const auto found = search(vessels, d, Method::Cells);
                        ASSERT_EQ(found, exhaustiveSearch(vessels, d, {})) << "d " << d << ", base " << base << ", k " << k;
                        (found.empty() ? apart : joined)++;
                    }
                }
            }
            EXPECT_GT(joined, 0) << "d " << d << ", base " << base;
            EXPECT_GT(apart, 0) << "d " << d << ", base " << base;
        }
    }
}

TEST(CaptureMonitor, KeepsAPartedPairApartUntilItsTimeThenForgetsIt)
{
    Vessels vessels;
    HostDock& a = addPort(addVessel(vessels, {0, 0, 0}), {0, 0, 0});
    HostDock& b = addPort(addVessel(vessels, {0.05, 0, 0}), {0, 0, 0});
    sim::CaptureMonitor monitor;
    monitor.separated(a, b, 2.0);
    EXPECT_TRUE(monitor.suppressed(b, a, 1.0));  // either order
    EXPECT_TRUE(monitor.pairsToJoin(vessels, 1.0, 0.1).empty());
    EXPECT_EQ(monitor.pairsToJoin(vessels, 2.0, 0.1), (std::vector<sim::PortPair>{{&a, &b}}));  // until is exclusive

    monitor.separated(a, b, 5.0);
    monitor.separated(a, b, 4.0);  // the later end holds
    EXPECT_TRUE(monitor.suppressed(a, b, 4.5));
    monitor.forget(*vessels[1]);
    EXPECT_FALSE(monitor.suppressed(a, b, 4.5));
}
