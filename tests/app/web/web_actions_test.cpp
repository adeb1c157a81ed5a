// The web view's actions (POST /api/action) change the live session and its host.

#include <gtest/gtest.h>

#include "tests/app/web/web_fixture.h"

using nlohmann::json;

namespace {

// Runs f on the session inside runner.withSession and returns what f returns. The lambda holds f
// by reference, so f must outlive the call.
template <typename F>
auto inSession(WebView& view, F f)
{
    return view.runner.withSession([&](app::live::Session& s) { return f(s); });
}

// Gives the text of control `id` in the frame's dialog. Its two placeholder strings let a failing
// EXPECT_EQ show whether the dialog or only the control was missing.
std::string controlText(const json& frame, int id)
{
    if (frame["dialog"].is_null())
        return "(no dialog)";
    for (const json& c : frame["dialog"]["controls"]) {
        if (c["id"] == id)
            return c["text"];
    }
    return "(no control)";
}

// Counts Veskar1's active beacons straight from the host rather than from a served frame.
int beaconsOn(WebView& view)
{
    return inSession(view, [](app::live::Session& s) {
        int n = 0;
        for (const BEACONLIGHTSPEC* b : s.host().findVessel("Veskar1")->beacons)
            n += b->active ? 1 : 0;
        return n;
    });
}

}  // namespace

TEST(WebActions, TimeAccelerationAndPauseAreTheSessions)
{
    WebView view;
    EXPECT_EQ(view.act({{"type", "timeAcceleration"}, {"value", 1000}}), 200);
    EXPECT_EQ(inSession(view, [](app::live::Session& s) { return s.timeAcceleration(); }), 1000.0);
    EXPECT_EQ(view.act({{"type", "pause"}, {"value", true}}), 200);
    EXPECT_TRUE(inSession(view, [](app::live::Session& s) { return s.paused(); }));
    // Two reads of simTime while paused must be exactly equal, not just near.
    const double t = view.state()["simTime"];
    EXPECT_EQ(view.state()["simTime"].get<double>(), t);  // paused: the clock stands
    EXPECT_EQ(view.state()["timeAcceleration"], 1000.0);
    EXPECT_EQ(view.act({{"type", "pause"}, {"value", false}}), 200);
    EXPECT_FALSE(inSession(view, [](app::live::Session& s) { return s.paused(); }));
}

TEST(WebActions, FocusGoesToTheVesselNamedAndAnUnknownNameIsNotFound)
{
    // WebView(true) starts paused, so the host does not move between an action and the reads after
    // it.
    WebView view(true);
    EXPECT_EQ(view.act({{"type", "focus"}, {"vessel", "Canister"}}), 200);
    EXPECT_EQ(inSession(view, [](app::live::Session& s) { return s.host().focus()->name(); }), "Canister");
    std::string body;
    // An unknown name gives 404 with "no vessel" in the body, and the earlier focus stays as it
    // was.
    EXPECT_EQ(view.act({{"type", "focus"}, {"vessel", "Nobody"}}, &body), 404);
    EXPECT_NE(body.find("no vessel"), std::string::npos) << body;
    EXPECT_EQ(inSession(view, [](app::live::Session& s) { return s.host().focus()->name(); }), "Canister");
}

TEST(WebActions, TheCameraFollowsTheFocusAtTheOffsetGiven)
{
    WebView view(true);
    // The offset is global: each component of camera position minus focus position must equal the
    // value given, for example y = -2000.
    ASSERT_EQ(view.act({{"type", "camera"}, {"offset", {100.0, -2000.0, 30000.0}}}), 200);
    inSession(view, [](app::live::Session& s) {
        const VECTOR3 focus = s.host().focus()->state().posGlobal;
        const VECTOR3 camera = s.host().camera().posGlobal();
        EXPECT_TRUE(s.host().camera().follows());
        EXPECT_NEAR(camera.x - focus.x, 100.0, 1e-6);
        EXPECT_NEAR(camera.y - focus.y, -2000.0, 1e-6);
        EXPECT_NEAR(camera.z - focus.z, 30000.0, 1e-6);
        return 0;
    });
    const json f = view.state();
    // The frame must report the same y offset, taking vessels[0] as the focus vessel.
    EXPECT_NEAR(f["camera"]["posGlobal"][1].get<double>() - f["vessels"][0]["posGlobal"][1].get<double>(), -2000.0, 1e-6);
}

TEST(WebActions, TheCommandOpensTheDialogAndAClickGoesToItsProcedure)
{
    WebView view(true);
    ASSERT_EQ(view.act({{"type", "command"}, {"label", "Veskar Payload Release"}}), 200);
    json f = view.state();
    ASSERT_FALSE(f["dialog"].is_null());
    EXPECT_EQ(f["dialog"]["title"], "Veskar Payload Release");
    EXPECT_EQ(controlText(f, 1), "Arm Payload Release");
    // The command must also be logged as a "command" event whose text carries the label.
    bool commanded = false;
    for (const json& e : f["events"])
        commanded = commanded || (e["kind"] == "command" && e["text"] == "command: Veskar Payload Release");
    EXPECT_TRUE(commanded) << f["events"].dump();

    // Clicking control 1 changes its text from Arm to Disarm. An unknown control id and an unknown
    // command label each give 404.
    ASSERT_EQ(view.act({{"type", "click"}, {"control", 1}}), 200);
    EXPECT_EQ(controlText(view.state(), 1), "Disarm Payload Release");
    EXPECT_EQ(view.act({{"type", "click"}, {"control", 4242}}), 404);
    EXPECT_EQ(view.act({{"type", "command"}, {"label", "No Such Command"}}), 404);
}

TEST(WebActions, TheLKeySwitchesTheTethersBeaconsOffAndOn)
{
    WebView view(true);
    // The session is paused again at once, so no further steps run between this and the counts
    // below.
    inSession(view, [](app::live::Session& s) {
        s.setPaused(false);
        s.advance(0.1);  // the first step gives the tether its visual, its lights on
        s.setPaused(true);
        return 0;
    });
    // All 22 beacons start on. Key code 0x26 turns every one off, in the host and in the frame
    // alike, and a second press brings all 22 back.
    ASSERT_EQ(beaconsOn(view), 22);
    ASSERT_EQ(view.act({{"type", "key"}, {"key", 0x26}}), 200);
    EXPECT_EQ(beaconsOn(view), 0);
    int active = 0;
    const json frame = view.state();
    for (const json& b : frame["vessels"][0]["beacons"])
        active += b["active"].get<bool>() ? 1 : 0;
    EXPECT_EQ(active, 0);
    ASSERT_EQ(view.act({{"type", "key"}, {"key", 0x26}}), 200);
    EXPECT_EQ(beaconsOn(view), 22);
}

TEST(WebActions, SaveWritesTheStateAsAScenarioThatReadsBack)
{
    WebView view(true);
    testing_support::ScratchTree scratch;
    const std::filesystem::path file = scratch.path() / "saved.scn";
    // The file path is the test's own. Reading it back as a scenario must give both vessels.
    ASSERT_EQ(view.act({{"type", "save"}, {"file", file.string()}}), 200);
    const sim::Scenario saved = sim::readScenario(file);
    EXPECT_EQ(saved.vessels.size(), 2U);
}

TEST(WebActions, ACockpitStationPutsTheHostsCameraWhereTheModuleSaysAndKeepsItThereAsTheTetherTurns)
{
    WebView view(true);
    // Filled for each station inside the loop and compared after both stations are done.
    VECTOR3 stationAt[2];  // the module's camera offsets [m, vessel frame]
    for (int station : {0, 1}) {
        ASSERT_EQ(view.act({{"type", "cockpit"}, {"station", station}}), 200);
        // Two passes for each station. The first checks the camera right after the action, the
        // second after 5 s of motion, so the camera must follow the station as the vessel turns
        // and not stay where it was first put.
        for (int steps = 0; steps < 2; ++steps) {
            inSession(view, [&](app::live::Session& s) {
                const sim::Host& host = s.host();
                const sim::VesselRecord& v = *host.findVessel("Veskar1");
                EXPECT_EQ(host.cockpit().vessel(), &v);
                EXPECT_EQ(host.cockpit().station(), station);
                stationAt[station] = v.camera.offset;
                // The expected camera position is the vessel position plus its body-to-global
                // rotation applied to the camera offset, so the offset turns with the vessel.
                const VECTOR3 expected = v.state().posGlobal + v.state().rotBodyToGlobal * v.camera.offset;
                const VECTOR3 camera = host.camera().posGlobal();
                EXPECT_NEAR(camera.x, expected.x, 1e-6);
                EXPECT_NEAR(camera.y, expected.y, 1e-6);
                EXPECT_NEAR(camera.z, expected.z, 1e-6);
                s.setPaused(false);
                s.advance(5.0);  // the tether turns; the camera goes with the station
                s.setPaused(true);
                return 0;
            });
        }
        const json f = view.state();
        EXPECT_EQ(f["cockpit"]["vessel"], "Veskar1");
        EXPECT_EQ(f["cockpit"]["station"], station);
        EXPECT_EQ(f["cockpit"]["directionLocal"].size(), 3U);
        // For both stations the frame's tilt must be pi to 12 places.
        EXPECT_NEAR(f["cockpit"]["tilt"].get<double>(), 3.14159265358979, 1e-12);
    }
    // The module's stations: the catcher's position plus each station's offset, across
    // the catcher from each other.
    EXPECT_NEAR(stationAt[1].x - stationAt[0].x, 0.0, 1e-9);
    // Between the two stations y differs by 18.012 + 18.273 = 36.285 and z by -27.219 + 27.225 =
    // 0.006, while x does not differ at all.
    EXPECT_NEAR(stationAt[1].y - stationAt[0].y, 18.012 + 18.273, 1e-9);
    EXPECT_NEAR(stationAt[1].z - stationAt[0].z, -27.219 + 27.225, 1e-9);
    // Moving the camera leaves the cockpit.
    ASSERT_EQ(view.act({{"type", "camera"}, {"offset", {0.0, 500.0, 0.0}}}), 200);
    // A camera action clears the cockpit, and the frame then reports it as null.
    EXPECT_TRUE(view.state()["cockpit"].is_null());
    std::string body;
    // A negative station is a bad request and gets 400. Once the focus is Canister, station 0 gets
    // 409 and no cockpit is set.
    EXPECT_EQ(view.act({{"type", "cockpit"}, {"station", -1}}, &body), 400);
    ASSERT_EQ(view.act({{"type", "focus"}, {"vessel", "Canister"}}), 200);
    EXPECT_EQ(view.act({{"type", "cockpit"}, {"station", 0}}, &body), 409) << body;
    EXPECT_TRUE(view.state()["cockpit"].is_null());
}
