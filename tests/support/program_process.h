// The built veskar-sim (VESKAR_SIM, set by the test's build) as a child process a test can
// signal while it runs, close its standard output under, and wait for with a bound.
#pragma once

#include <csignal>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

class ProgramProcess {
public:
    // Starts the program with `args`, its standard error to `errorFile`, its standard output
    // to a pipe (read with nothing, closed by closeOutputReader) or to /dev/null. The stop
    // signals start at their default actions whatever the test runner inherited (a shell
    // starts background jobs with SIGINT ignored), unless `ignored` names one to keep ignored.
    // `environment` ("NAME=value") comes before the test's own.
    ProgramProcess(const std::vector<std::string>& args, const std::filesystem::path& errorFile, bool outputPipe,
                   int ignored = 0, std::vector<std::string> environment = {})
    {
        std::vector<char*> envp;
        for (std::string& e : environment)
            envp.push_back(e.data());
        for (char** e = environ; *e; ++e)
            envp.push_back(*e);
        envp.push_back(nullptr);

        std::vector<std::string> words{VESKAR_SIM};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);

        int pipeEnds[2] = {-1, -1};
        if (outputPipe && ::pipe(pipeEnds) != 0)
            return;
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        if (outputPipe) {
            posix_spawn_file_actions_adddup2(&files, pipeEnds[1], STDOUT_FILENO);
            posix_spawn_file_actions_addclose(&files, pipeEnds[0]);
            posix_spawn_file_actions_addclose(&files, pipeEnds[1]);
        } else {
            posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        }
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults, none;
        sigemptyset(&defaults);
        for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
            if (s != ignored)
                sigaddset(&defaults, s);
        }
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

        // A signal ignored here stays ignored in the child (as nohup leaves SIGHUP).
        struct sigaction before {}, ignore {};
        ignore.sa_handler = SIG_IGN;
        if (ignored != 0)
            ::sigaction(ignored, &ignore, &before);
        if (posix_spawn(&pid_, argv[0], &files, &attributes, argv.data(), envp.data()) != 0)
            pid_ = -1;
        if (ignored != 0)
            ::sigaction(ignored, &before, nullptr);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&files);
        if (outputPipe) {
            ::close(pipeEnds[1]);
            reader_ = pipeEnds[0];
        }
    }

    ~ProgramProcess()
    {
        closeOutputReader();
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }

    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    bool started() const { return pid_ > 0; }
    void signal(int number) const { ::kill(pid_, number); }
    // The program's next write to its standard output then meets a closed pipe.
    void closeOutputReader()
    {
        if (reader_ >= 0)
            ::close(reader_);
        reader_ = -1;
    }

    // The next line of its standard output (without the newline), waiting up to `limit`
    // for it; nothing when none came (the pipe closed, or the time ran out).
    std::optional<std::string> readLine(std::chrono::seconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        std::string line;
        while (reader_ >= 0 && std::chrono::steady_clock::now() < deadline) {
            pollfd ready{reader_, POLLIN, 0};
            if (::poll(&ready, 1, 10) <= 0)
                continue;
            char c = 0;
            if (::read(reader_, &c, 1) != 1)
                return std::nullopt;
            if (c == '\n')
                return line;
            line += c;
        }
        return std::nullopt;
    }

    // Whether it is still running (polled, not waited for).
    bool running()
    {
        if (status_)
            return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_)
            status_ = status;
        return !status_;
    }

    // Its wait status once it has ended, polling up to `limit`; nothing if it is still
    // running then (the destructor then kills it).
    std::optional<int> waitAtMost(std::chrono::seconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return status_;
    }

private:
    pid_t pid_ = -1;
    int reader_ = -1;
    std::optional<int> status_;
};

// Polls `ready` until it holds or `limit` has passed; whether it held.
template <typename Ready>
bool waitUntil(Ready ready, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
