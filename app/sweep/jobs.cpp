#include "app/sweep/jobs.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

std::string howItEnded(int status, const std::filesystem::path& messages)
{
    const std::string said = lastLine(messages);
    std::string how;
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        const char* name = sigabbrev_np(sig);
        how = std::string("the run's process was killed by SIG") + (name ? name : std::to_string(sig).c_str()) + " (" +
              strsignal(sig) + ")";
    } else {
        how = "the run's process exited with status " + std::to_string(WEXITSTATUS(status));
    }
    return said.empty() ? how : how + ": " + said;
}

}  // namespace

Jobs::Jobs(std::filesystem::path program, std::filesystem::path root, std::filesystem::path dir)
    : program_(std::move(program)), root_(std::move(root)), dir_(std::move(dir))
{
    sigemptyset(&waited_);
    for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGCHLD}) {
        struct sigaction now {};
        ::sigaction(s, nullptr, &now);
        if (s == SIGCHLD || now.sa_handler != SIG_IGN)  // one ignored from the start (nohup's) stays so
            sigaddset(&waited_, s);
    }
    ::sigprocmask(SIG_BLOCK, &waited_, &before_);
}

Jobs::~Jobs()
{
    stopAll();
    // A stop signal pending now was heard already (stopSignal) or came too late to matter.
    ::sigprocmask(SIG_SETMASK, &before_, nullptr);
}

void Jobs::start(std::size_t run, const std::filesystem::path& messages)
{
    std::vector<std::string> words{program_.string(), "--root", root_.string(), "sweep-run", dir_.string(),
                                   std::to_string(run)};
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    const int err = ::open(messages.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (err < 0)
        throw std::runtime_error(messages.string() + ": cannot write: " + std::strerror(errno));
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only what is safe between fork and exec.
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        ::sigprocmask(SIG_SETMASK, &before_, nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(err);
    if (pid < 0)
        throw std::runtime_error(std::string("cannot start a run: ") + std::strerror(errno));
    running_.emplace(pid, std::pair{run, messages});
}

std::optional<Ended> Jobs::waitNext()
{
    for (;;) {
        int status = 0;
        const pid_t pid = ::waitpid(-1, &status, WNOHANG);
        if (pid > 0) {
            const auto it = running_.find(pid);
            if (it == running_.end())
                continue;  // not a run's (gnuplot is waited for where it is started)
            Ended e{it->second.first, WIFEXITED(status) && WEXITSTATUS(status) == 0, ""};
            if (!e.ok)
                e.message = howItEnded(status, it->second.second);
            std::error_code ec;
            std::filesystem::remove(it->second.second, ec);
            running_.erase(it);
            return e;
        }
        siginfo_t info{};
        if (::sigwaitinfo(&waited_, &info) < 0)
            continue;  // EINTR
        if (info.si_signo != SIGCHLD) {
            stop_ = info.si_signo;
            return std::nullopt;
        }
    }
}

void Jobs::stopAll()
{
    for (const auto& [pid, what] : running_)
        ::kill(pid, SIGTERM);
    for (const auto& [pid, what] : running_) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        std::error_code ec;
        std::filesystem::remove(what.second, ec);
    }
    running_.clear();
}

}  // namespace app::sweep
