// The one walk over docked vessels: root first, then breadth-first through the docked
// ports in index order, every vessel once, and a vessel listed once per walk.

#include <cstdint>
#include <random>
#include <set>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "sim/physics/pointer_set.h"
#include "sim/physics/superstructure.h"

namespace {

struct Fleet {
    // Vessels V0..V5, each with three ports.
    Fleet()
    {
        for (int i = 0; i < 6; ++i) {
            auto& v = vessels.emplace_back(std::make_unique<sim::VesselRecord>("V" + std::to_string(i), "Test"));
            for (int p = 0; p < 3; ++p) {
                auto& d = v->docks.emplace_back(std::make_unique<HostDock>());
                d->owner = v.get(), d->index = p;
            }
        }
    }
    void join(int a, int portA, int b, int portB)
    {
        HostDock& x = *vessels[a]->docks[portA];
        HostDock& y = *vessels[b]->docks[portB];
        sim::linkPorts(x, y);
    }
    std::vector<sim::VesselRecord*> list(std::initializer_list<int> indices) const
    {
        std::vector<sim::VesselRecord*> out;
        for (const int i : indices)
            out.push_back(vessels[i].get());
        return out;
    }
    std::vector<std::unique_ptr<sim::VesselRecord>> vessels;
};

}  // namespace

TEST(Superstructure, ListsRootFirstThenBreadthFirstByPortIndex)
{
    Fleet f;
    f.join(0, 0, 1, 1);  // V0 port 0 - V1 port 1
    f.join(1, 0, 2, 0);  // V1 port 0 - V2
    f.join(0, 1, 3, 2);  // V0 port 1 - V3
    f.join(3, 0, 4, 0);  // V3 - V4
    f.join(3, 1, 4, 1);  // and again: two ports joining the same pair of vessels
    EXPECT_EQ(sim::superstructureOf(*f.vessels[0]), f.list({0, 1, 3, 2, 4}));
    EXPECT_EQ(sim::superstructureOf(*f.vessels[1]), f.list({1, 2, 0, 3, 4}));  // V1's port 0 before its port 1
    EXPECT_EQ(sim::superstructureOf(*f.vessels[4]), f.list({4, 3, 0, 1, 2}));
    EXPECT_EQ(sim::superstructureOf(*f.vessels[5]), f.list({5}));  // free

    // Through a whole list, as the propagator goes: each superstructure once, rooted at
    // its first member in the list.
    sim::SuperstructureWalk walk;
    std::vector<std::vector<sim::VesselRecord*>> groups;
    for (int round = 0; round < 2; ++round) {
        walk.restart();
        groups.clear();
        for (const auto& v : f.vessels)
            if (const auto& g = walk.from(*v); !g.empty())
                groups.push_back(g);
        EXPECT_EQ(groups, (std::vector<std::vector<sim::VesselRecord*>>{f.list({0, 1, 3, 2, 4}), f.list({5})}));
    }
}

// The walk's set of listed vessels: through its growth, with pointers that share their
// low bits (records are allocated at aligned addresses), and emptied between walks.
TEST(PointerSet, HoldsEachPointerOnceThroughGrowthAndClearing)
{
    std::vector<std::uint64_t> storage(5000);
    sim::PointerSet set;
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < storage.size(); i += 2)
            ASSERT_TRUE(set.insert(&storage[i])) << "round " << round << ", " << i;
        for (std::size_t i = 0; i < storage.size(); ++i)
            ASSERT_EQ(set.insert(&storage[i]), i % 2 == 1) << "round " << round << ", " << i;
        EXPECT_EQ(set.size(), storage.size());
        set.clear();
        EXPECT_EQ(set.size(), 0u);
    }
}

// Insertions, look-ups and removals in any order answer as a plain set's: removing from
// the middle of a run of colliding entries must leave every later one reachable.
TEST(PointerSet, AnswersAsAPlainSetThroughInsertionsAndRemovals)
{
    std::vector<std::uint64_t> storage(600);
    std::mt19937 rng(17);
    std::uniform_int_distribution<std::size_t> pick(0, storage.size() - 1);
    std::uniform_int_distribution<int> op(0, 2);
    sim::PointerSet set;
    std::set<const void*> model;
    EXPECT_FALSE(set.contains(&storage[0])) << "empty";
    EXPECT_FALSE(set.erase(&storage[0])) << "empty";
    set.insert(&storage[1]);
    EXPECT_FALSE(set.contains(nullptr)) << "null, which marks the empty slots";
    EXPECT_FALSE(set.erase(nullptr));
    set.erase(&storage[1]);
    for (int i = 0; i < 50000; ++i) {
        const void* p = &storage[pick(rng)];
        switch (op(rng)) {
        case 0:
            ASSERT_EQ(set.insert(p), model.insert(p).second) << "insert, operation " << i;
            break;
        case 1:
            ASSERT_EQ(set.erase(p), model.erase(p) == 1) << "erase, operation " << i;
            break;
        default:
            ASSERT_EQ(set.contains(p), model.count(p) == 1) << "contains, operation " << i;
        }
        ASSERT_EQ(set.size(), model.size());
    }
    for (const std::uint64_t& x : storage)
        EXPECT_EQ(set.contains(&x), model.count(&x) == 1);
}
