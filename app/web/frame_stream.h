// The frame stream (GET /api/frames): server-sent events, one frame each, at most
// kMostFramesPerSecond a second, for as long as the client reads and the server runs.
// At most kMostStreams at once.
#pragma once

#include <atomic>

#include <httplib.h>

#include "app/web/live_runner.h"

namespace app::web {

struct StreamLimits {
    std::atomic<int> open{0};         // streams open now
    std::atomic<int> busy{0};         // requests being answered now, open streams among them
    std::atomic<bool> stopping{false};  // the server is stopping: every stream ends
};

// Sets `response` to stream frames of `runner`, the stream counted among the `busy`
// requests for as long as it is open; false (and `response` untouched) when kMostStreams
// are open already.
bool streamFrames(LiveRunner& runner, StreamLimits& limits, httplib::Response& response);

}  // namespace app::web
