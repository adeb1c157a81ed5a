#include "app/web/view_command.h"

#include <atomic>
#include <chrono>
#include <iomanip>
#include <csignal>
#include <cstring>
#include <thread>

#include "app/commands.h"
#include "app/live/session.h"
#include "app/scenario_lookup.h"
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
    std::atomic<bool> served{false};
    std::thread serving([&] {
        server.serve();
        served = true;
    });
    while (web::StopRequest::signal() == 0)
        std::this_thread::sleep_for(kWatch);
    // A stop asked for before the server started listening is asked again until it holds.
    while (!served) {
        server.stop();
        std::this_thread::sleep_for(kWatch / 4);
    }
    serving.join();
    runner.stop();
    err << "veskar-sim: stopped by SIG" << sigabbrev_np(web::StopRequest::signal()) << std::fixed << std::setprecision(1)
        << " at t = " << run.host().simTime() << " s\n";
    return 0;
}

}  // namespace app
