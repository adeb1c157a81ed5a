/*
 * Serves frames as server-sent events. streamFrames counts the stream in StreamLimits and installs
 * a chunked provider that httplib calls again for each chunk. Each call waits for the next slot in
 * a shared schedule, writes one "data:" event with the runner's current frame, and moves the
 * schedule on. The release callback takes the stream back out of both counters.
 */
#include "app/web/frame_stream.h"

#include <chrono>
#include <memory>
#include <thread>

#include "app/web/web_server.h"

namespace app::web {

namespace {

using Clock = std::chrono::steady_clock;
// The frame gap in clock ticks. A limit of 20 frames a second, for example, gives 50 ms.
const auto kFrameGap = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / kMostFramesPerSecond));
constexpr auto kNap = std::chrono::milliseconds(5);  // how soon a waiting stream sees a stop

// Waits until `when`, or less when the server stops; whether it goes on.
bool waitUntil(Clock::time_point when, const StreamLimits& limits)
{
    while (Clock::now() < when) {
        if (limits.stopping)
            return false;
        // Sleeps at most kNap and never past `when`, so a stop is noticed within about 5 ms.
        std::this_thread::sleep_for(std::min<Clock::duration>(kNap, when - Clock::now()));
    }
    return !limits.stopping;
}

}  // namespace

bool streamFrames(LiveRunner& runner, StreamLimits& limits, httplib::Response& response)
{
    // fetch_add returns the count before this stream. If the limit was already reached, the
    // increment is undone and the stream is refused.
    if (limits.open.fetch_add(1) >= kMostStreams) {
        limits.open.fetch_sub(1);
        return false;
    }
    ++limits.busy;
    // Shared, so every copy of the provider lambda works on one schedule.
    auto next = std::make_shared<Clock::time_point>(Clock::now());
    response.set_header("Cache-Control", "no-store");
    response.set_chunked_content_provider(
        "text/event-stream",
        [&runner, &limits, next](std::size_t, httplib::DataSink& sink) {
            if (!waitUntil(*next, limits))
                return false;
            *next = std::max(*next + kFrameGap, Clock::now());
            const std::string event = "data: " + runner.frame() + "\n\n";
            return sink.write(event.data(), event.size());
        },
        [&limits](bool) {
            limits.open.fetch_sub(1);
            limits.busy.fetch_sub(1);
        });
    return true;
}

}  // namespace app::web
