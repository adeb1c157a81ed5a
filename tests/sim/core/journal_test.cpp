// The journal of module calls: a host's calls are recorded while its journal is on, however
// many other hosts come and go with theirs on or off (the host operations first ask
// whether any journal in the process is on).

#include <memory>

#include <gtest/gtest.h>

#include "host/host.h"
#include "sim/core/host.h"
#include "tests/support/test_tree.h"

TEST(Journal, RecordsWhileOnWhateverOtherHostsDo)
{
    testing_support::ScratchTree tree;
    auto quiet = std::make_unique<sim::Host>(tree.path());  // journal never on
    auto loud = std::make_unique<sim::Host>(tree.path());
    loud->journal().enable();
    loud->journal().enable();  // on twice: one journal on
    auto current = std::make_unique<sim::Host>(tree.path());
    current->journal().enable();
    quiet->journal().enable(false);  // off, and off already
    loud.reset();                    // goes with its journal on
    quiet.reset();                   // goes with its journal off
    oapiGetVesselCount();
    EXPECT_EQ(current->journal().ops(), std::vector<std::string>{"oapiGetVesselCount"});

    current->journal().enable(false);
    oapiGetVesselCount();
    EXPECT_EQ(current->journal().ops().size(), 1u);
    current->journal().enable();
    oapiGetVesselByIndex(0);
    EXPECT_EQ(current->journal().ops().back(), "oapiGetVesselByIndex");
}
