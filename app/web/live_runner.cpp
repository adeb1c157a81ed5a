/*
 * Runs the web view's live session on a thread of its own. loop wakes every kTick and, holding
 * mutex_, steps the session by the wall time that has passed. frame, mesh and act take the same
 * mutex, so a request waits for at most one turn of stepping. changes_ is raised by steps, errors
 * and actions; frame() rebuilds its cached text only when changes_ differs from framed_.
 */
#include "app/web/live_runner.h"

#include <chrono>

#include "app/shared/display_text.h"
#include "app/web/frame_json.h"
#include "app/web/mesh_json.h"
#include "sim/base/shown_text.h"

namespace app::web {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kTick = std::chrono::milliseconds(10);        // between two turns of stepping
// Caps the stepping in one turn: the predicate passed to advance turns true after this much time,
// which bounds how long requests wait for the lock.
constexpr auto kStepBudget = std::chrono::milliseconds(25);  // stepping time allowed a turn

std::string errorText(const std::exception& e)
{
    return utf8Lenient(sim::shownText(e.what(), sim::kShownMessageLength));
}

}  // namespace

LiveRunner::LiveRunner(sim::ScenarioRun& run, live::SessionOptions options) : session_(run, options) {}

LiveRunner::~LiveRunner()
{
    stop();
}

void LiveRunner::start()
{
    // Does nothing while a thread exists. After stop(), stopping_ stays true, so a new loop would
    // end at once.
    if (!thread_.joinable())
        thread_ = std::thread([this] { loop(); });
}

void LiveRunner::stop()
{
    {
        const std::lock_guard lock(mutex_);
        // Set under the lock so that the wait's predicate sees it. notify_all wakes the loop now
        // rather than after the tick.
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void LiveRunner::close()
{
    stop();
    // The lock makes closed_ wait for an action in hand to finish before it is set.
    const std::lock_guard lock(mutex_);
    closed_ = true;
}

void LiveRunner::loop()
{
    auto last = Clock::now();
    std::unique_lock lock(mutex_);
    // wait_for releases the lock while waiting and returns the predicate's value, so stepping
    // always runs with the lock held.
    while (!wake_.wait_for(lock, kTick, [this] { return stopping_; })) {
        const auto now = Clock::now();
        // Elapsed wall time includes the previous turn's stepping. A 10 ms wait after 25 ms of
        // stepping, for example, gives about 0.035 s.
        stepFor(std::chrono::duration<double>(now - last).count());
        last = now;
    }
}

void LiveRunner::stepFor(double wallSeconds)
{
    // Once the run has failed it is never stepped again.
    if (!runError_.empty())
        return;
    const double before = session_.host().simTime();
    try {
        session_.advance(wallSeconds, [deadline = Clock::now() + kStepBudget] { return Clock::now() > deadline; });
    } catch (const std::exception& e) {
        // Counted as a change so the next frame carries the error.
        runError_ = errorText(e);
        ++changes_;
    }
    // Only moving time counts as a change, so a paused session reuses the cached frame.
    if (session_.host().simTime() != before)
        ++changes_;
}

std::string LiveRunner::frame()
{
    const std::lock_guard lock(mutex_);
    if (framed_ != changes_) {
        const SessionState state{session_.timeAcceleration(), session_.paused(), session_.behind(), runError_};
        // The replace handler substitutes invalid UTF-8 instead of throwing in dump.
        frame_ = frameJson(session_.host(), state).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        framed_ = changes_;
    }
    return frame_;
}

std::string LiveRunner::mesh(const std::string& name)
{
    nlohmann::json geometry;
    {
        const std::lock_guard lock(mutex_);
        // Only the JSON is built under the lock; the text is written after releasing it.
        geometry = meshJson(session_.host(), name);
    }
    return geometry.is_null() ? std::string() : geometry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

ActionResult LiveRunner::act(const std::string& body)
{
    const std::lock_guard lock(mutex_);
    // Raised even for a refused action, which at worst costs one frame rebuild.
    ++changes_;
    if (closed_)
        return {503, "the view is stopping"};
    if (!runError_.empty())
        return {409, "the run has stopped: " + runError_};
    try {
        return applyAction(session_, body);
    } catch (const std::exception& e) {
        // An exception other than a bad value stops the run for good, like a failed step.
        runError_ = errorText(e);
        return {409, "the run has stopped: " + runError_};
    }
}

}  // namespace app::web
