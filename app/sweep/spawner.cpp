#include "app/sweep/spawner.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <map>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/outputs/temporary_files.h"
#include "app/sweep/folder.h"
#include "app/sweep/run_one.h"

namespace app::sweep {

namespace {

// The longest messages path a command may carry (as the system counts paths).
constexpr std::uint64_t kLongestPath = 4095;

// `fd`, moved above the standard streams when it is one of their numbers (the sweep was
// started without them), so that putting the streams in place does not close it.
int aboveStandard(int fd)
{
    if (fd < 0 || fd > STDERR_FILENO)
        return fd;
    const int moved = ::fcntl(fd, F_DUPFD, STDERR_FILENO + 1);
    ::close(fd);
    return moved;
}

// In the run's own process: the run made and its row written; ends the process, status 0
// when the row is in place.
[[noreturn]] void runChild(LoadedScenario& loaded, const Plan& plan, const std::filesystem::path& dir,
                           std::size_t run, const std::string& messages, pid_t spawner, const sigset_t& runMask)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != spawner)
        ::_exit(127);
    char name[16];
    std::snprintf(name, sizeof name, "sweep run %zu", run);
    ::prctl(PR_SET_NAME, name);  // what ps and top show
    const int null = aboveStandard(::open("/dev/null", O_RDWR));
    const int err = aboveStandard(::open(messages.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
    if (null < 0 || err < 0) {
        std::fprintf(stderr, "veskar-sim: %s: cannot write: %s\n", messages.c_str(), std::strerror(errno));
        ::_exit(1);
    }
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    ::close(null);
    ::close(err);
    ::sigprocmask(SIG_SETMASK, &runMask, nullptr);
    try {
        const StopSignalCleanup stops;  // a stopped run leaves no temporary row
        writeRowIn(dir, runOne(loaded, plan, run));
    } catch (const std::exception& e) {
        std::cerr << "veskar-sim: " << e.what() << "\n";
        ::_exit(1);
    }
    ::_exit(0);
}

// Ends every run still going and waits for them; ends the spawner.
[[noreturn]] void endAll(const std::map<pid_t, std::size_t>& runs)
{
    for (const auto& [pid, run] : runs)
        ::kill(pid, SIGTERM);
    for (const auto& [pid, run] : runs) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    ::_exit(0);
}

}  // namespace

bool readAll(int fd, void* data, std::size_t size)
{
    auto* at = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, at, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool writeAll(int fd, const void* data, std::size_t size)
{
    const auto* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::send(fd, at, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void serveRuns(const std::filesystem::path& root, const Plan& plan, const std::filesystem::path& dir, unsigned jobs,
               int channel, const sigset_t& runMask)
{
    sigset_t heard;
    sigemptyset(&heard);
    sigaddset(&heard, SIGCHLD);
    sigaddset(&heard, SIGTERM);
    ::sigprocmask(SIG_BLOCK, &heard, nullptr);
    const int signals = ::signalfd(-1, &heard, SFD_CLOEXEC);
    if (signals < 0)
        ::_exit(1);
    const pid_t self = ::getpid();
    LoadedScenario loaded = loadScenario(root, plan);
    std::map<pid_t, std::size_t> runs;
    for (;;) {
        // The commands are read only while there is room for a run; the signals always.
        pollfd waited[2] = {{signals, POLLIN, 0}, {channel, POLLIN, 0}};
        if (::poll(waited, runs.size() < jobs ? 2 : 1, -1) < 0)
            continue;  // EINTR
        if (waited[0].revents & POLLIN) {
            signalfd_siginfo info{};
            if (::read(signals, &info, sizeof info) == sizeof info && info.ssi_signo == SIGTERM)
                endAll(runs);
            int status = 0;
            for (pid_t pid; (pid = ::waitpid(-1, &status, WNOHANG)) > 0;) {
                const auto it = runs.find(pid);
                if (it == runs.end())
                    continue;
                const EndReport report{it->second, status};
                runs.erase(it);
                if (!writeAll(channel, &report, sizeof report))
                    endAll(runs);  // the sweep is gone
            }
        }
        if (runs.size() < jobs && (waited[1].revents & (POLLIN | POLLHUP))) {
            StartCommand command;
            std::string messages;
            if (!readAll(channel, &command, sizeof command) || command.pathLength > kLongestPath)
                endAll(runs);  // the sweep closed the socket, or is not the sweep
            messages.resize(command.pathLength);
            if (!readAll(channel, messages.data(), messages.size()))
                endAll(runs);
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(channel);
                ::close(signals);
                runChild(loaded, plan, dir, command.run, messages, self, runMask);
            }
            if (pid > 0) {
                runs.emplace(pid, command.run);
            } else {
                const EndReport report{command.run, -1};  // not started: the sweep says so
                if (!writeAll(channel, &report, sizeof report))
                    endAll(runs);
            }
        }
    }
}

}  // namespace app::sweep
