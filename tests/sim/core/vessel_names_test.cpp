// Vessels are found by name from their creation to their destruction, and by the name a
// module has written into the text the interface handed it.

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sim/core/host.h"
#include "tests/support/test_payload.h"
#include "tests/support/test_tree.h"

namespace {

// Any vessel will do: the test payload, created without a module file.
const sim::Host::EntryPoints kAnyVessel = testing_support::kTestPayloadModule;

}  // namespace

TEST(VesselNames, FoundFromCreationToDestructionAndAfterAModuleRewritesOne)
{
    testing_support::ScratchTree tree;
    sim::Host host(tree.path());
    std::vector<sim::VesselRecord*> made;
    for (int k = 0; k < 50; ++k)
        made.push_back(&host.createVessel("V" + std::to_string(k), "Payload", kAnyVessel));
    ASSERT_FALSE(host.namesHandedOut());
    EXPECT_EQ(host.findVessel("V7"), made[7]);
    EXPECT_EQ(host.findVessel("V49"), made[49]);
    EXPECT_EQ(host.findVessel("V50"), nullptr);
    EXPECT_EQ(host.findVessel(""), nullptr);
    EXPECT_THROW(host.createVessel("V7", "Payload", kAnyVessel), std::invalid_argument);

    host.destroyVessel(*made[7]);
    EXPECT_EQ(host.findVessel("V7"), nullptr);
    sim::VesselRecord& again = host.createVessel("V7", "Payload", kAnyVessel);  // the name is free again
    EXPECT_EQ(host.findVessel("V7"), &again);

    // A module writes into its name, as the interface lets it: "V3" becomes "W3".
    char* text = made[3]->iface->GetName();
    EXPECT_TRUE(host.namesHandedOut());
    std::memcpy(text, "W3", 2);
    EXPECT_EQ(host.findVessel("W3"), made[3]);
    EXPECT_EQ(host.findVessel("V3"), nullptr);
    sim::VesselRecord& newV3 = host.createVessel("V3", "Payload", kAnyVessel);
    EXPECT_EQ(host.findVessel("V3"), &newV3);
    EXPECT_THROW(host.createVessel("W3", "Payload", kAnyVessel), std::invalid_argument);
    host.destroyVessel(*made[3]);
    EXPECT_EQ(host.findVessel("W3"), nullptr);
    EXPECT_EQ(host.findVessel("V3"), &newV3);
}
