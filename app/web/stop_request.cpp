/*
 * While a StopRequest lives, onStop handles SIGINT, SIGTERM and SIGHUP and only records the signal
 * number in a sig_atomic_t. signal() reads that number from the watching thread, and the
 * destructor puts back the actions found at construction.
 */
#include "app/web/stop_request.h"

#include <array>
#include <csignal>
#include <iterator>

namespace app::web {

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t stopSignal = 0;
std::array<struct sigaction, std::size(kStopSignals)> previous{};

extern "C" void onStop(int signal)
{
    stopSignal = signal;
}

}  // namespace

StopRequest::StopRequest()
{
    stopSignal = 0;
    struct sigaction action {};
    action.sa_handler = onStop;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
        // The previous action is read first so the destructor can restore it. A signal found
        // ignored is left ignored.
        sigaction(kStopSignals[i], nullptr, &previous[i]);
        if (previous[i].sa_handler != SIG_IGN)
            sigaction(kStopSignals[i], &action, nullptr);
    }
}

StopRequest::~StopRequest()
{
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
        sigaction(kStopSignals[i], &previous[i], nullptr);
}

int StopRequest::signal()
{
    return stopSignal;
}

}  // namespace app::web
