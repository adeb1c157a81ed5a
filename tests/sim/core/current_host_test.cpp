// The seam between the global host functions and the host instances: the newest host
// that still exists is current, whatever order hosts are destroyed in.

#include <memory>

#include <gtest/gtest.h>

#include "sim/core/current_host.h"
#include "sim/core/host.h"
#include "tests/support/test_tree.h"

TEST(CurrentHost, IsTheNewestHostThatStillExists)
{
    testing_support::ScratchTree tree;
    EXPECT_EQ(sim::currentHost(), nullptr);
    auto a = std::make_unique<sim::Host>(tree.path());
    EXPECT_EQ(sim::currentHost(), a.get());
    auto b = std::make_unique<sim::Host>(tree.path());
    EXPECT_EQ(sim::currentHost(), b.get());
    a.reset();  // the older one goes first, as when a test replaces its host
    EXPECT_EQ(sim::currentHost(), b.get());
    auto c = std::make_unique<sim::Host>(tree.path());
    b.reset();
    EXPECT_EQ(sim::currentHost(), c.get());
    auto d = std::make_unique<sim::Host>(tree.path());
    d.reset();  // the newest goes: the one before it is current again
    EXPECT_EQ(sim::currentHost(), c.get());
    c.reset();
    EXPECT_EQ(sim::currentHost(), nullptr);
}
