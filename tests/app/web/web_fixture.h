// A web view in the test's own process: the bundled payload-release scenario (its scripted
// actions left out unless asked for), stepped by a LiveRunner, served on a free loopback
// port, and a cpp-httplib client that carries the token.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "app/cli/commands.h"
#include "app/live/session.h"
#include "app/web/live_runner.h"
#include "app/web/static_files.h"
#include "app/web/web_server.h"
#include "sim/scenario/scenario_run.h"
#include "tests/support/test_tree.h"

struct WebView {
    static constexpr const char* kToken = "0123456789abcdef0123456789abcdef";

    explicit WebView(bool paused = false, bool scripted = false)
        : run(testing_support::buildTree(), scenario(scripted)),
          runner(run, {0.1, paused, scripted}),
          server(runner, {app::web::webFolder(testing_support::buildTree()), "127.0.0.1", 0, kToken}),
          client("127.0.0.1", server.port())
    {
        serving = std::thread([this] {
            server.serve();
            served = true;
        });
        client.set_default_headers({{"X-Veskar-Token", kToken}});
        client.set_read_timeout(10, 0);
        runner.start();
        // Serving once the first request is answered.
        for (int i = 0; i < 500 && !client.Get("/api/state"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~WebView()
    {
        // A stop before the server listens is asked again until it holds.
        while (!served) {
            server.stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        serving.join();
        runner.stop();
    }

    static sim::Scenario scenario(bool scripted)
    {
        sim::Scenario s = sim::readScenario(app::defaultScenario(testing_support::buildTree()));
        return scripted ? app::live::withoutEnd(std::move(s)) : app::live::startingActionsOnly(std::move(s));
    }

    nlohmann::json state()
    {
        const auto res = client.Get("/api/state");
        return res && res->status == 200 ? nlohmann::json::parse(res->body) : nlohmann::json();
    }

    // Posts an action; the response's status (0 when there was none).
    int act(const nlohmann::json& action, std::string* body = nullptr)
    {
        const auto res = client.Post("/api/action", action.dump(), "application/json");
        if (body && res)
            *body = res->body;
        return res ? res->status : 0;
    }

    sim::Host& host() { return run.host(); }

    sim::ScenarioRun run;
    app::web::LiveRunner runner;
    app::web::WebServer server;
    httplib::Client client;
    std::thread serving;
    std::atomic<bool> served{false};
};

// Polls `ready` until it holds, for up to 20 s (a bound for a loaded machine, not a timing).
template <typename Ready>
bool waitUntilTrue(Ready ready)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!ready()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
