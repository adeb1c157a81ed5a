// The live session both faces share: the scenario's scripted actions, kept or left out.

#include <algorithm>

#include <gtest/gtest.h>

#include "app/cli/commands.h"
#include "app/live/session.h"
#include "tests/support/test_tree.h"

namespace {

int releases(sim::Host& host)
{
    // Counts the entries of host.events().latest() that are undock events, the ones for which
    // as<UndockEvent>() yields a pointer; every other kind of event is ignored.
    const auto& events = host.events().latest();
    return static_cast<int>(std::count_if(events.begin(), events.end(), [](const sim::HostEvent& e) {
        const auto* undock = e.as<sim::UndockEvent>();
        return undock != nullptr;
    }));
}

// 100 s of the bundled payload release, its actions kept (scripted) or not.
int undocksIn100s(bool scripted)
{
    // Each call reads the bundled default scenario afresh. With scripted it keeps its actions but
    // drops its end through withoutEnd; otherwise startingActionsOnly is applied.
    sim::Scenario s = sim::readScenario(app::defaultScenario(testing_support::buildTree()));
    sim::ScenarioRun run(testing_support::buildTree(),
                         scripted ? app::live::withoutEnd(std::move(s)) : app::live::startingActionsOnly(std::move(s)));
    app::live::Session session(run, {0.1, false, scripted});
    // An acceleration of 100 over 1 s advanced gives 100 s of simulated time, as the next check
    // confirms.
    session.setTimeAcceleration(100.0);
    session.advance(1.0);
    EXPECT_NEAR(run.host().simTime(), 100.0, 1e-6);
    return releases(run.host());
}

}  // namespace

TEST(LiveSession, WithItsScriptedActionsTheScenarioThrowsThePayloadOnItsOwn)
{
    // Exactly one release happens with the scripted actions, and none without them.
    EXPECT_EQ(undocksIn100s(true), 1);
    EXPECT_EQ(undocksIn100s(false), 0);
}

TEST(LiveSession, TheTimeAccelerationIsOneTo100000)
{
    sim::ScenarioRun run(testing_support::buildTree(),
                         app::live::startingActionsOnly(sim::readScenario(app::defaultScenario(testing_support::buildTree()))));
    app::live::Session session(run, {});
    // Zero, a fraction below one, a value just above 100000, a negative and NaN are each refused;
    // 100000 itself is accepted.
    for (const double bad : {0.0, 0.5, 100000.5, -1.0, std::nan("")})
        EXPECT_THROW(session.setTimeAcceleration(bad), std::invalid_argument) << bad;
    session.setTimeAcceleration(100000.0);
    EXPECT_EQ(session.timeAcceleration(), 100000.0);
}
