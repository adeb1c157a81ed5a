#include "app/web/view_command.h"

#include <atomic>
#include <chrono>
#include <iomanip>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "app/cli/commands.h"
#include "app/live/session.h"
#include "app/cli/scenario_lookup.h"
#include "app/web/live_runner.h"
#include "app/web/request_guard.h"
#include "app/web/static_files.h"
#include "app/web/stop_request.h"
#include "app/web/token.h"
#include "app/web/web_server.h"
#include "sim/base/shown_text.h"

namespace app {

namespace {

constexpr auto kWatch = std::chrono::milliseconds(20);  // how often the main thread looks for a stop
constexpr auto kDrain = std::chrono::milliseconds(500);  // what a stop waits for the requests in hand

sim::Scenario scenarioFor(const std::filesystem::path& file, bool noActions)
{
    sim::Scenario scenario = sim::readScenario(file);
    return noActions ? live::startingActionsOnly(std::move(scenario)) : live::withoutEnd(std::move(scenario));
}

void warnOfOpenAddress(const std::string& address, std::ostream& err)
{
    err << "veskar-sim: WARNING: serving on " << sim::shownText(address, sim::kShownTextLength)
        << ", which is not a loopback address: anybody who can reach it and learns the token can drive this "
           "simulation and write scenario files where this program may write\n";
}

// Serves until a stop signal. Then no action runs any more (one in hand, a save say, is
// finished first) and the server stops listening, asked again until it holds (a stop asked
// for before it started). Whether its threads ended within kDrain.
bool serveUntilStopped(web::WebServer& server, web::LiveRunner& runner)
{
    std::atomic<bool> served{false};
    std::thread serving([&] {
        server.serve();
        served = true;
    });
    while (web::StopRequest::signal() == 0)
        std::this_thread::sleep_for(kWatch);
    runner.close();
    const auto deadline = std::chrono::steady_clock::now() + kDrain;
    while (!served && std::chrono::steady_clock::now() < deadline) {
        server.stop();
        std::this_thread::sleep_for(kWatch / 4);
    }
    if (!served) {
        serving.detach();
        return false;
    }
    serving.join();
    return true;
}

}  // namespace

int runView(const std::filesystem::path& root, const ViewOptions& options, std::ostream& out, std::ostream& err)
{
    const std::filesystem::path file = options.scenario.empty() ? defaultScenario(root) : findScenario(root, options.scenario);
    sim::ScenarioRun run(root, scenarioFor(file, options.noActions));
    web::LiveRunner runner(run, {options.step, false, !options.noActions});
    web::WebServer server(runner, {web::webFolder(root), options.listen, options.port, web::newToken()});
    if (!web::isLoopback(options.listen))
        warnOfOpenAddress(options.listen, err);

    const web::StopRequest stops;
    out << server.url() << std::endl;  // the first line: what to open
    runner.start();
    const bool drained = serveUntilStopped(server, runner);
    err << "veskar-sim: stopped by SIG" << sigabbrev_np(web::StopRequest::signal()) << std::fixed << std::setprecision(1)
        << " at t = " << run.host().simTime() << " s\n";
    if (!drained) {
        // Connections a browser keeps open idle hold the server's threads up to their
        // keep-alive time: they are dropped rather than waited for. Nothing is being
        // written (the runner is closed), so the program ends here.
        out.flush();
        err.flush();
        std::_Exit(0);
    }
    return 0;
}

}  // namespace app
