// Requests the web view refuses: each gets its status and a message, changes nothing, and
// leaves the server and the simulation running.

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/web/web_fixture.h"

using nlohmann::json;

namespace {

// One refused request: how it is sent and what must come back.
struct Refused {
    const char* name;
    const char* method;     // GET or POST
    std::string path;
    // An empty X-Veskar-Token value here means the request goes out with no token at all.
    httplib::Headers headers;  // beside the token, unless "X-Veskar-Token" is given here
    std::string body;
    int status;
    const char* says;       // a part of the error message
};

const std::string kAccelerate = R"({"type": "timeAcceleration", "value": 500})";
// A placeholder in a header value. It is replaced by the fixture server's real port, because that
// port is only known once the server is listening.
const std::string kPort = "{PORT}";

std::vector<Refused> refusedRequests()
{
    // The cases show the token is checked before the path: a POST to /api/state is 401 without the
    // token and 404 with it. An Origin of "null" is refused like a foreign one, and a Host on the
    // right address but port 1 is refused. A padded URL of over 2100 characters gets 414. A body
    // of over 70000 bytes exceeds 64 KiB, which is 65536.
    return {
        {"no token", "GET", "/api/state", {{"X-Veskar-Token", ""}}, "", 401, "token"},
        {"no token on an action", "POST", "/api/action", {{"X-Veskar-Token", ""}}, kAccelerate, 401, "token"},
        {"no token on a POST elsewhere", "POST", "/api/state", {{"X-Veskar-Token", ""}}, kAccelerate, 401, "token"},
        {"a POST elsewhere", "POST", "/api/state", {}, kAccelerate, 404, "no such path"},
        {"wrong token", "POST", "/api/action", {{"X-Veskar-Token", "0123456789abcdef0123456789abcdee"}}, kAccelerate, 401, "token"},
        {"wrong token in the query", "GET", "/api/state?token=00", {{"X-Veskar-Token", ""}}, "", 401, "token"},
        {"foreign Host", "POST", "/api/action", {{"Host", "attacker.example:" + kPort}}, kAccelerate, 403, "Host"},
        {"foreign Host for the page", "GET", "/", {{"Host", "attacker.example:" + kPort}}, "", 403, "Host"},
        {"Host on another port", "GET", "/api/state", {{"Host", "127.0.0.1:1"}}, "", 403, "Host"},
        {"foreign Origin", "POST", "/api/action", {{"Origin", "http://attacker.example"}}, kAccelerate, 403, "Origin"},
        {"null Origin", "POST", "/api/action", {{"Origin", "null"}}, kAccelerate, 403, "Origin"},
        {"long URL", "GET", "/api/state?pad=" + std::string(2100, 'a'), {}, "", 414, "URL"},
        {"big body", "POST", "/api/action", {}, R"({"type": "pause", "pad": ")" + std::string(70000, 'a') + "\"}", 413, "64 KiB"},
        {"bad JSON", "POST", "/api/action", {}, R"({"type": "timeAcceleration", "value": 500)", 400, "JSON"},
        {"not an object", "POST", "/api/action", {}, "[1, 2]", 400, "object"},
        {"unknown type", "POST", "/api/action", {}, R"({"type": "warp", "value": 500})", 400, "unknown action type"},
        {"acceleration out of range", "POST", "/api/action", {}, R"({"type": "timeAcceleration", "value": 100001})", 400, "value"},
        {"acceleration not a number", "POST", "/api/action", {}, R"({"type": "timeAcceleration", "value": "500"})", 400, "value"},
        {"camera not three numbers", "POST", "/api/action", {}, R"({"type": "camera", "offset": [1, 2]})", 400, "offset"},
        {"key out of range", "POST", "/api/action", {}, R"({"type": "key", "key": 300})", 400, "key"},
        {"pause not a boolean", "POST", "/api/action", {}, R"({"type": "pause", "value": 1})", 400, "value"},
        {"a file out of the page's folder", "GET", "/web/../CMakeCache.txt", {}, "", 404, "no such"},
        {"a file of a type not served", "GET", "/web/README.md", {}, "", 404, "no such"},
    };
}

// gtest uses this overload to print a case, so failure messages show the case name instead of the
// struct's bytes.
void PrintTo(const Refused& r, std::ostream* out)
{
    *out << r.name;
}

class WebDefence : public testing::TestWithParam<Refused> {};

}  // namespace

TEST_P(WebDefence, IsRefusedAndChangesNothing)
{
    WebView view;
    const Refused& r = GetParam();
    httplib::Headers headers;
    bool tokenLeftOut = false;
    // Each header is copied by value, so the port replacement below leaves the shared parameter
    // untouched.
    for (auto [name, value] : r.headers) {
        if (name == "X-Veskar-Token" && value.empty()) {
            tokenLeftOut = true;
            continue;
        }
        if (const std::size_t at = value.find(kPort); at != std::string::npos)
            value.replace(at, kPort.size(), std::to_string(view.server.port()));
        headers.emplace(name, value);
    }
    // The fixture's token is added unless the case leaves it out or gives its own.
    if (!tokenLeftOut && headers.count("X-Veskar-Token") == 0)
        headers.emplace("X-Veskar-Token", WebView::kToken);
    httplib::Client raw("127.0.0.1", view.server.port());  // without the fixture's default headers
    const auto res = std::string(r.method) == "GET" ? raw.Get(r.path.c_str(), headers)
                                                    : raw.Post(r.path.c_str(), headers, r.body, "application/json");
    ASSERT_TRUE(res) << r.name;
    EXPECT_EQ(res->status, r.status) << r.name << ": " << res->body;
    // Parsed without exceptions. A body that is not JSON yields a discarded value, which fails
    // is_object and prints the body.
    const json answer = json::parse(res->body, nullptr, false);
    ASSERT_TRUE(answer.is_object()) << r.name << ": " << res->body;
    EXPECT_NE(answer.value("error", "").find(r.says), std::string::npos) << r.name << ": " << res->body;

    // Nothing changed, and both the server and the simulation go on.
    EXPECT_EQ(view.state()["timeAcceleration"], 1.0) << r.name;
    // Acceleration 1 and not paused are the fixture's starting values, and several of the refused
    // actions would have changed one of them.
    EXPECT_EQ(view.state()["paused"], false) << r.name;
    const double t = view.state()["simTime"];
    // simTime must still advance, which shows the runner kept stepping after the refusal.
    EXPECT_TRUE(waitUntilTrue([&] { return view.state()["simTime"].get<double>() > t; })) << r.name;
}

INSTANTIATE_TEST_SUITE_P(Requests, WebDefence, testing::ValuesIn(refusedRequests()),
                         [](const testing::TestParamInfo<Refused>& param) {
                             // Each character that is not a letter or digit becomes '_', so "no
                             // token" becomes "no_token".
                             std::string name = param.param.name;
                             for (char& c : name)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(WebDefenceSave, ASaveOntoTheScenarioBeingRunIsRefusedAndTheFileKept)
{
    WebView view;
    const std::filesystem::path scenario = view.run.scenario().file;
    const std::string before = testing_support::readFile(scenario);
    std::string body;
    // Saving onto the running scenario's own file gets 403, and the file's bytes must stay exactly
    // as they were.
    EXPECT_EQ(view.act({{"type", "save"}, {"file", scenario.string()}}, &body), 403);
    EXPECT_NE(body.find("error"), std::string::npos);
    EXPECT_EQ(testing_support::readFile(scenario), before);
}

TEST(WebDefenceClients, AtMostEightStreamsAtOnceAndTheNinthIsRefused)
{
    WebView view;
    std::atomic<bool> done{false};
    std::atomic<int> streaming{0};
    std::vector<std::thread> clients;
    // Exactly kMostStreams clients hold /api/frames open. Each counts itself once, on its first
    // chunk.
    for (int i = 0; i < app::web::kMostStreams; ++i) {
        clients.emplace_back([&] {
            httplib::Client c("127.0.0.1", view.server.port());
            c.set_default_headers({{"X-Veskar-Token", WebView::kToken}});
            bool counted = false;
            c.Get("/api/frames", [&](const char*, std::size_t) {
                if (!counted)
                    counted = true, ++streaming;
                // Returning false from the receiver ends the stream, so the threads can be joined
                // once done is set.
                return !done;
            });
        });
    }
    const bool allStreaming = waitUntilTrue([&] { return streaming == app::web::kMostStreams; });
    std::optional<int> ninth;
    if (allStreaming) {
        // Tried only after every slot is held, so the status belongs to the ninth stream. 0
        // records that no response came.
        const auto res = view.client.Get("/api/frames");
        ninth = res ? res->status : 0;
    }
    // Taken while all the streams are still open: a plain request must still be answered when the
    // stream limit is full.
    const auto state = view.client.Get("/api/state");  // the rest goes on
    // done is set before the joins, or else the threads would keep streaming.
    done = true;
    for (std::thread& t : clients)
        t.join();
    // The assertions come after the joins, so a failing ASSERT never returns while threads are
    // still running.
    ASSERT_TRUE(allStreaming);
    EXPECT_EQ(ninth, 503);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->status, 200);
}

TEST(WebPage, ThePageSetsTheCookieItsOwnFilesAreFetchedWith)
{
    WebView view;
    httplib::Client raw("127.0.0.1", view.server.port());
    const auto page = raw.Get((std::string("/?token=") + WebView::kToken).c_str());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("/web/main.js"), std::string::npos);
    // Path=/web/ limits where the browser sends the cookie, and HttpOnly keeps page scripts from
    // reading it.
    const std::string cookie = page->get_header_value("Set-Cookie");
    EXPECT_NE(cookie.find("Path=/web/"), std::string::npos) << cookie;
    EXPECT_NE(cookie.find("HttpOnly"), std::string::npos) << cookie;

    const auto without = raw.Get("/web/main.js");
    ASSERT_TRUE(without);
    EXPECT_EQ(without->status, 401);
    // Only the name=value part before the first ';' is sent back, as a browser would send it.
    const std::string pair = cookie.substr(0, cookie.find(';'));
    const auto with = raw.Get("/web/main.js", {{"Cookie", pair}});
    ASSERT_TRUE(with);
    EXPECT_EQ(with->status, 200);
    EXPECT_NE(with->get_header_value("Content-Type").find("javascript"), std::string::npos);
    // The cookie opens the page's files only, not the interface.
    const auto api = raw.Get("/api/state", {{"Cookie", pair}});
    ASSERT_TRUE(api);
    EXPECT_EQ(api->status, 401);
}

TEST(WebDefenceClients, PlainRequestsCountTooAndOnePastTheLimitIsRefusedWhileTheRestAreAnswered)
{
    WebView view;
    std::atomic<int> answered{0};
    std::atomic<int> ok{0};
    std::vector<std::thread> clients;
    std::optional<int> extra;
    bool allWaiting = false;
    // While the session is held, every request for a frame waits for it: kMostRequests of
    // them are then being answered at once.
    view.runner.withSession([&](app::live::Session& s) {
        s.setPaused(false);  // the frame the requests wait for is a new one
        // Each client's frame request waits on the held session, so once all of them are in flight
        // the server has kMostRequests requests busy at once.
        for (int i = 0; i < app::web::kMostRequests; ++i) {
            clients.emplace_back([&] {
                httplib::Client c("127.0.0.1", view.server.port());
                c.set_default_headers({{"X-Veskar-Token", WebView::kToken}});
                c.set_read_timeout(30, 0);
                const auto res = c.Get("/api/state");
                ok += res && res->status == 200 ? 1 : 0;
                ++answered;
            });
        }
        // The probe asks for a page file rather than a frame, so a 503 on it shows the limit
        // counts plain requests too. Each try uses a new client and repeats until one is refused.
        allWaiting = waitUntilTrue([&] {
            httplib::Client probe("127.0.0.1", view.server.port());
            probe.set_default_headers({{"X-Veskar-Token", WebView::kToken}});
            const auto res = probe.Get("/web/style.css");
            if (res && res->status == 503)
                extra = 503;
            return extra.has_value();
        });
        // Returning releases the session, and the waiting requests are answered after that. The
        // joins come only after this.
        return 0;
    });
    for (std::thread& t : clients)
        t.join();
    ASSERT_TRUE(allWaiting) << "no request was refused while " << app::web::kMostRequests << " waited";
    EXPECT_EQ(extra, 503);
    EXPECT_EQ(ok, app::web::kMostRequests);  // those waiting were answered once the session was free
    // After the burst the server answers a plain request normally.
    const auto after = view.client.Get("/api/state");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 200);
}
