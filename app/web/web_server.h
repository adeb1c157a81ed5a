// The web view's HTTP server (cpp-httplib): the page and its files, GET /api/state, the
// frame stream GET /api/frames, a mesh's geometry GET /api/mesh, and POST /api/action,
// each request checked first (request_guard.h) and counted against kMostRequests. It serves a LiveRunner, which steps on its own thread.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/web/live_runner.h"

namespace app::web {

constexpr int kMostStreams = 8;         // frame streams open at once; more get 503
// Requests being answered at once, frame streams among them: a few clients; more get 503.
constexpr int kMostRequests = 16;
constexpr double kMostFramesPerSecond = 30.0;

struct ServerOptions {
    std::filesystem::path webFolder;    // the page's files
    std::string address = "127.0.0.1";  // to listen on
    int port = 0;                       // 0: a free port
    std::string token;                  // every request must carry it
};

class WebServer {
public:
    // Binds the address and port; throws std::runtime_error naming them when it cannot.
    WebServer(LiveRunner& runner, ServerOptions options);
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    int port() const;
    // The page's address with the token: http://ADDRESS:PORT/?token=TOKEN.
    std::string url() const;

    // Answers requests until stop() (from another thread or a signal's watcher).
    void serve();
    void stop();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace app::web
