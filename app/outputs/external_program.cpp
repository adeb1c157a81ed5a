/*
 * Finds a program on the PATH and runs it as a child process from an argument vector, not through
 * a shell. findOnPath tries each PATH entry in order and returns the first executable candidate.
 * runWithoutShell spawns that program with standard input from /dev/null and both output streams
 * in a messages file, then waits for it. On Windows the search appends ".exe", and running a
 * program always throws.
 */
#include "app/outputs/external_program.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#if !defined(_WIN32)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

#include "app/outputs/temporary_files.h"

namespace app {

namespace {

#if defined(_WIN32)
constexpr char kPathSeparator = ';';
#else
constexpr char kPathSeparator = ':';
#endif

bool isExecutableFile(const std::filesystem::path& file)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return false;
#if defined(_WIN32)
    // On Windows any regular file counts; no execute permission is checked.
    return true;
#else
    return ::access(file.c_str(), X_OK) == 0;
#endif
}

}  // namespace

std::optional<std::filesystem::path> findOnPath(std::string_view name)
{
    const char* path = std::getenv("PATH");
    if (!path)
        return std::nullopt;
    std::string_view rest(path);
    while (true) {
        // With no separator left, end is npos and substr takes the rest; for example, PATH
        // "/usr/bin::/bin" yields "/usr/bin", "" (taken as "."), then "/bin".
        const std::size_t end = rest.find(kPathSeparator);
        const std::string_view folder = rest.substr(0, end);
        // An empty entry is the current folder, as the shell takes it.
        const std::filesystem::path base = folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder);
        std::filesystem::path candidate = base / name;
#if defined(_WIN32)
        candidate += ".exe";
#endif
        if (isExecutableFile(candidate))
            return candidate;
        if (end == std::string_view::npos)
            return std::nullopt;
        // Skips the separator itself.
        rest.remove_prefix(end + 1);
    }
}

#if defined(_WIN32)

int runWithoutShell(const std::filesystem::path& program, const std::vector<std::string>&, const std::filesystem::path&)
{
    throw std::runtime_error(program.string() + ": starting other programs is not available in the Windows build");
}

#else

int runWithoutShell(const std::filesystem::path& program, const std::vector<std::string>& args,
                    const std::filesystem::path& messagesFile)
{
    // argv[0] is the program's path; words must outlive the spawn call because argv points into
    // its buffers.
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    // posix_spawn needs a null-terminated argument list.
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // O_TRUNC drops earlier contents, and a newly created file gets mode 0600, readable and
    // writable by its owner only.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, messagesFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // This runs after the open above, so standard error becomes a copy of the messages file's
    // descriptor.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = 0;
    // posix_spawn returns its error number rather than setting errno, hence strerror(error).
    const int error = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw std::runtime_error(program.string() + ": cannot start: " + std::strerror(error));
    const ChildMark stoppedWithUs(child);  // a stop signal ends it too
    int status = 0;
    // The wait is retried when a signal interrupts it (EINTR), so the child's status is not lost.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            throw std::runtime_error(program.string() + ": lost: " + std::strerror(errno));
    }
    // A child ended by a signal has no exit status and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

#endif

}  // namespace app
