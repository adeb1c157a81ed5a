/*
 * Drives a sweep's run processes through a forked spawner. The constructor blocks the stop
 * signals, opens a signalfd for them and a socket pair, and forks the spawner, which serves runs
 * on its end of the socket. start() sends a run's number and messages path and records the run in
 * running_. waitNext() polls the socket and the signalfd together and turns each end report into
 * an Ended, removing that run's messages file. stopAll(), which the destructor also calls, ends
 * the spawner and waits for it.
 */
#include "app/sweep/jobs.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <poll.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/sweep/spawner.h"
#include "sim/base/shown_text.h"

namespace app::sweep {

namespace {

// The last line with something in it of what the run wrote to stderr.
std::string lastLine(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::string line, last;
    while (std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") != std::string::npos)
            last = line;
    }
    return sim::shownText(last, sim::kShownMessageLength);
}

// `status`: as wait(2) gives it, or -1 for a run that could not be started.
std::string howItEnded(long status, const std::filesystem::path& messages)
{
    if (status < 0)
        return "the run's process could not be started: the system has no room for another process";
    const int s = static_cast<int>(status);
    const std::string said = lastLine(messages);
    std::string how;
    if (WIFSIGNALED(s)) {
        const int sig = WTERMSIG(s);
        // sigabbrev_np gives the name without "SIG" (SIGTERM as "TERM"), or null for an unknown
        // number, which is then shown as the number itself.
        const char* name = sigabbrev_np(sig);
        how = std::string("the run's process was killed by SIG") + (name ? name : std::to_string(sig).c_str()) + " (" +
              strsignal(sig) + ")";
    } else {
        how = "the run's process exited with status " + std::to_string(WEXITSTATUS(s));
    }
    return said.empty() ? how : how + ": " + said;
}

}  // namespace

Jobs::Jobs(const std::filesystem::path& root, const Plan& plan, const std::filesystem::path& dir, unsigned jobs)
    : jobs_(std::max(jobs, 1u))
{
    sigemptyset(&waited_);
    for (const int s : {SIGINT, SIGTERM, SIGHUP}) {
        // The sigaction call below passes no new action, so it only reads the current one.
        struct sigaction now {};
        ::sigaction(s, nullptr, &now);
        if (now.sa_handler != SIG_IGN)  // one ignored from the start (nohup's) stays so
            sigaddset(&waited_, s);
    }
    ::sigprocmask(SIG_BLOCK, &waited_, &before_);
    // A socket, not pipes: written to with MSG_NOSIGNAL, a side gone is an error to handle,
    // not a SIGPIPE that ends the process.
    int ends[2] = {-1, -1};
    // The signals are already blocked, so they queue for this descriptor instead of ending the
    // process.
    stops_ = ::signalfd(-1, &waited_, SFD_CLOEXEC);
    if (stops_ < 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        const int e = errno;
        if (stops_ >= 0)
            ::close(stops_);
        ::sigprocmask(SIG_SETMASK, &before_, nullptr);
        throw std::runtime_error(std::string("cannot start the sweep's runs: ") + std::strerror(e));
    }
    std::cout.flush();  // nothing buffered here is written twice
    std::fflush(nullptr);
    // The pid is taken before the fork, so the child can tell whether the sweep died before
    // PR_SET_PDEATHSIG was set.
    const pid_t parent = ::getpid();
    spawner_ = ::fork();
    const int forkError = errno;
    if (spawner_ == 0) {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent was gone before the prctl above, the death signal would never come; a
        // changed parent shows this, and the spawner leaves at once.
        if (::getppid() != parent)
            ::_exit(127);
        ::prctl(PR_SET_NAME, "sweep spawner");
        const int null = ::open("/dev/null", O_RDWR);  // the sweep's own output is the sweep's
        if (null >= 0) {
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
            if (null > STDERR_FILENO)
                ::close(null);
        }
        ::close(ends[0]);
        ::close(stops_);
        serveRuns(root, plan, dir, jobs_, ends[1], before_);
    }
    ::close(ends[1]);
    channel_ = ends[0];
    if (spawner_ < 0) {
        ::close(channel_);
        ::close(stops_);
        ::sigprocmask(SIG_SETMASK, &before_, nullptr);
        throw std::runtime_error(std::string("cannot start the sweep's runs: ") + std::strerror(forkError));
    }
}

Jobs::~Jobs()
{
    stopAll();
    ::close(stops_);
    // A stop signal pending now was heard already (stopSignal) or came too late to matter.
    ::sigprocmask(SIG_SETMASK, &before_, nullptr);
}

void Jobs::start(std::size_t run, const std::filesystem::path& messages)
{
    const std::string path = messages.string();
    const StartCommand command{run, path.size()};
    // spawner_ is -1 after stopAll, so nothing is sent to a spawner already ended. The length goes
    // first, telling the spawner how many path bytes follow.
    if (spawner_ <= 0 || !writeAll(channel_, &command, sizeof command) || !writeAll(channel_, path.data(), path.size()))
        throw std::runtime_error("the sweep's runs cannot be started: their spawner is gone");
    // The run is recorded only once both writes went through, so running_ never holds a run the
    // spawner did not get.
    running_.emplace(run, messages);
}

std::optional<Ended> Jobs::waitNext()
{
    for (;;) {
        pollfd waited[2] = {{channel_, POLLIN, 0}, {stops_, POLLIN, 0}};
        if (::poll(waited, 2, -1) < 0)
            continue;  // EINTR
        // The signalfd is checked first, so a stop signal wins over runs that ended in the same
        // wake-up; their reports stay unread in the socket.
        if (waited[1].revents & POLLIN) {
            signalfd_siginfo info{};
            if (::read(stops_, &info, sizeof info) == sizeof info) {
                stop_ = static_cast<int>(info.ssi_signo);
                return std::nullopt;
            }
        }
        // POLLHUP with nothing left to read means the spawner closed its end; readAll then fails
        // and this throws.
        if (waited[0].revents & (POLLIN | POLLHUP)) {
            EndReport report;
            if (!readAll(channel_, &report, sizeof report))
                throw std::runtime_error("the sweep's runs ended unexpectedly: their spawner is gone");
            const auto it = running_.find(report.run);
            if (it == running_.end())
                continue;
            const int status = static_cast<int>(report.status);
            // A status of -1 (not started), or any end other than exit 0 (a signal, say), is a
            // failure. Its message is built here, while the messages file still exists.
            const bool ok = report.status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
            Ended e{report.run, ok, ok ? "" : howItEnded(static_cast<long>(report.status), it->second)};
            std::error_code ec;
            std::filesystem::remove(it->second, ec);
            running_.erase(it);
            return e;
        }
    }
}

void Jobs::stopAll()
{
    // The socket is closed first, so no more runs reach the spawner. Setting spawner_ to -1 makes
    // a second call, such as the destructor's after an explicit one, leave the spawner alone.
    if (spawner_ > 0) {
        ::close(channel_);
        ::kill(spawner_, SIGTERM);
        int status = 0;
        while (::waitpid(spawner_, &status, 0) < 0 && errno == EINTR) {
        }
        spawner_ = -1;
    }
    for (const auto& [run, messages] : running_) {
        std::error_code ec;
        std::filesystem::remove(messages, ec);
    }
    running_.clear();
}

}  // namespace app::sweep
