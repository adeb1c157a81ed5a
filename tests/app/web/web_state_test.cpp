// The web view's frames: GET /api/state and the frame stream GET /api/frames.

#include <chrono>
#include <cmath>

#include <gtest/gtest.h>

#include "tests/app/web/web_fixture.h"

using nlohmann::json;

namespace {

const json* vesselNamed(const json& frame, const std::string& name)
{
    for (const json& v : frame["vessels"]) {
        if (v["name"] == name)
            return &v;
    }
    return nullptr;
}

// Steps the paused session by `seconds` of simulation time at once.
void stepPaused(WebView& view, double seconds)
{
    view.runner.withSession([&](app::live::Session& s) {
        s.setPaused(false);
        s.setTimeAcceleration(std::max(1.0, seconds));
        s.advance(std::min(1.0, seconds));
        s.setTimeAcceleration(1.0);
        s.setPaused(true);
        return 0;
    });
}

}  // namespace

TEST(WebState, OneFrameHasTheSessionTheVesselsTheirBodiesAndBeacons)
{
    WebView view(true);
    stepPaused(view, 0.1);  // the first step gives the tether its visual, its lights on
    const json f = view.state();
    ASSERT_TRUE(f.is_object());
    EXPECT_NEAR(f["simTime"].get<double>(), 0.1, 1e-9);
    EXPECT_EQ(f["timeAcceleration"], 1.0);
    EXPECT_EQ(f["paused"], true);
    EXPECT_EQ(f["focus"], "Veskar1");
    EXPECT_EQ(f["commands"], json::array({"Veskar Payload Release"}));
    EXPECT_TRUE(f["dialog"].is_null());
    EXPECT_TRUE(f["runError"].is_null());
    EXPECT_TRUE(f["debugLine"].is_string());
    ASSERT_EQ(f["vessels"].size(), 2U);

    const json* tether = vesselNamed(f, "Veskar1");
    ASSERT_NE(tether, nullptr);
    EXPECT_EQ((*tether)["className"], "Veskar");
    EXPECT_EQ((*tether)["dockedTo"], json::parse(R"([{"port": 4, "mate": "Canister", "matePort": 0}])"));
    EXPECT_EQ((*tether)["body"]["members"], json::array({"Veskar1", "Canister"}));
    const json& orbit = (*tether)["body"]["orbit"];
    EXPECT_EQ(orbit["bound"], true);
    EXPECT_GT(orbit["periapsisAltitude"].get<double>(), 100e3);
    EXPECT_GT(orbit["period"].get<double>(), 5000.0);
    ASSERT_EQ((*tether)["beacons"].size(), 22U);
    for (const json& b : (*tether)["beacons"]) {
        EXPECT_EQ(b["posLocal"].size(), 3U);
        EXPECT_EQ(b["colour"].size(), 3U);
        EXPECT_GT(b["size"].get<double>(), 0.0);
        EXPECT_EQ(b["active"], true);
        EXPECT_TRUE(b.contains("shape") && b.contains("falloff"));
    }
    ASSERT_EQ((*tether)["rotBodyToGlobal"].size(), 3U);

    // The same numbers the host holds, and the view model's payload angle.
    view.runner.withSession([&](app::live::Session& s) {
        const sim::VesselRecord& v = *s.host().findVessel("Veskar1");
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ((*tether)["posGlobal"][i].get<double>(), (&v.state().posGlobal.x)[i]);
        EXPECT_EQ((*tether)["rotBodyToGlobal"][1][2].get<double>(), v.state().rotBodyToGlobal(1, 2));
        const sim::Body& body = s.host().bodyOf(v);
        EXPECT_EQ((*tether)["body"]["cgPosGlobal"][0].get<double>(), body.cgPosGlobal.x);
        EXPECT_EQ(f["camera"]["posGlobal"][2].get<double>(), s.host().camera().posGlobal().z);
        return 0;
    });
    EXPECT_NEAR(f["payloadAngle"].get<double>(), 50.0, 0.2);
    bool docked = false;
    for (const json& e : f["events"])
        docked = docked || (e["kind"] == "dock" && e["text"] == "dock: Veskar1 port 4 to Canister port 0");
    EXPECT_TRUE(docked) << f["events"].dump();
}

TEST(WebState, WithoutATetherInFocusThePayloadAngleIsNull)
{
    WebView view(true);
    ASSERT_EQ(view.act({{"type", "focus"}, {"vessel", "Canister"}}), 200);
    const json f = view.state();
    EXPECT_EQ(f["focus"], "Canister");
    EXPECT_TRUE(f["payloadAngle"].is_null());
}

TEST(WebState, TheStreamSendsWholeFramesAtMostThirtyASecond)
{
    WebView view;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto span = std::chrono::milliseconds(1500);
    std::string received;
    view.client.Get("/api/frames", [&](const char* data, std::size_t size) {
        received.append(data, size);
        return Clock::now() - start < span;
    });
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();

    int frames = 0;
    double lastTime = -1.0;
    for (std::size_t at = received.find("data: "); at != std::string::npos; at = received.find("data: ", at + 1)) {
        const std::size_t end = received.find("\n\n", at);
        if (end == std::string::npos)
            break;  // the frame the client stopped in
        const json f = json::parse(received.substr(at + 6, end - at - 6));
        EXPECT_GE(f["simTime"].get<double>(), lastTime);
        lastTime = f["simTime"].get<double>();
        ++frames;
    }
    EXPECT_GE(frames, 1);
    // An upper bound only: the first frame at once, then one each 1/30 s at the most.
    EXPECT_LE(frames, 1 + static_cast<int>(std::ceil(wall * 30.0)));
}

// A state made not finite between two steps, as nothing the host accepts can make it now.
TEST(WebState, AModuleErrorStopsTheRunTheFramesSayWhyAndTheServerGoesOn)
{
    WebView view(true);
    view.runner.withSession([](app::live::Session& s) {
        s.host().findVessel("Canister")->changeState().velGlobal.y = std::nan("");
        s.setPaused(false);
        return 0;
    });
    json f;
    ASSERT_TRUE(waitUntilTrue([&] {
        f = view.state();
        return f.is_object() && !f["runError"].is_null();
    }));
    EXPECT_NE(f["runError"].get<std::string>().find("'Canister'"), std::string::npos) << f["runError"];
    const json* canister = vesselNamed(f, "Canister");
    ASSERT_NE(canister, nullptr);
    EXPECT_TRUE((*canister)["body"]["cgVelGlobal"][1].is_null()) << (*canister)["body"].dump();
    const double t = f["simTime"];
    std::string body;
    EXPECT_EQ(view.act({{"type", "pause"}, {"value", false}}, &body), 409);
    EXPECT_NE(body.find("the run has stopped"), std::string::npos) << body;
    EXPECT_EQ(view.state()["simTime"].get<double>(), t);  // no step after it
}

// The HTTP library compresses what it may with brotli at its slowest setting (seconds for
// the 3D library, tens of milliseconds a frame) for a browser that accepts it: nothing the
// view sends but its small HTML and CSS is of a type it compresses.
TEST(WebState, ThePagesFilesAndTheFramesGoUncompressedToABrowser)
{
    WebView view(true);
    stepPaused(view, 0.1);  // the tether's visual, for its meshes
    view.client.set_default_headers({{"X-Veskar-Token", WebView::kToken}, {"Accept-Encoding", "gzip, deflate, br"}});
    for (const char* path : {"/web/vendor/three.core.js", "/web/main.js", "/api/state", "/api/mesh?name=qrm-catcher"}) {
        const auto res = view.client.Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 200) << path;
        EXPECT_FALSE(res->has_header("Content-Encoding")) << path << ": " << res->get_header_value("Content-Encoding");
        EXPECT_FALSE(res->body.empty()) << path;
    }
}
