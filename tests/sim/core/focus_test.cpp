// The focus vessel changes through one operation, which tells the modules as the real host
// does: clbkFocusChanged(false, new, old) to the vessel that loses it, then
// clbkFocusChanged(true, new, old) to the one that gains it.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sim/core/host.h"
#include "tests/support/test_tree.h"

namespace {

struct FocusCall {
    std::string to;  // the vessel whose callback ran
    bool gotFocus;
    OBJHANDLE newFocus;
    OBJHANDLE oldFocus;
    bool operator==(const FocusCall&) const = default;
};
std::vector<FocusCall> calls;

class Listener final : public VESSEL2 {
public:
    using VESSEL2::VESSEL2;
    void clbkFocusChanged(bool gotFocus, OBJHANDLE newFocus, OBJHANDLE oldFocus) override
    {
        calls.push_back({GetName(), gotFocus, newFocus, oldFocus});
    }
};
VESSEL* listenerInit(OBJHANDLE h, int flightModel)
{
    return new Listener(h, flightModel);
}
void listenerExit(VESSEL* v)
{
    delete static_cast<Listener*>(v);
}
const sim::Host::EntryPoints kListener{&listenerInit, &listenerExit};

}  // namespace

TEST(Focus, EachChangeTellsTheVesselThatLosesItThenTheOneThatGainsIt)
{
    testing_support::ScratchTree tree;
    sim::Host host(tree.path());
    calls.clear();
    sim::VesselRecord& a = host.createVessel("A", "Listener", kListener);
    sim::VesselRecord& b = host.createVessel("B", "Listener", kListener);
    // The first vessel takes the focus as it is created; the second leaves it there.
    EXPECT_EQ(host.focus(), &a);
    EXPECT_EQ(calls, (std::vector<FocusCall>{{"A", true, a.handle(), nullptr}}));

    calls.clear();
    host.setFocus(b);
    EXPECT_EQ(host.focus(), &b);
    EXPECT_EQ(calls, (std::vector<FocusCall>{{"A", false, b.handle(), a.handle()}, {"B", true, b.handle(), a.handle()}}));

    calls.clear();
    host.setFocus(b);  // the focus already: nothing to tell
    EXPECT_TRUE(calls.empty());

    // The focus vessel goes: it hears nothing more, and the first vessel left takes over.
    host.destroyVessel(b);
    EXPECT_EQ(host.focus(), &a);
    EXPECT_EQ(calls, (std::vector<FocusCall>{{"A", true, a.handle(), nullptr}}));

    calls.clear();
    host.destroyVessel(a);
    EXPECT_EQ(host.focus(), nullptr);
    EXPECT_TRUE(calls.empty());
}
