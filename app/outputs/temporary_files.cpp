#include "app/outputs/temporary_files.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <iterator>
#include <stdexcept>

#if defined(_WIN32)
#include <cstdlib>
#include <direct.h>
#include <io.h>
#else
#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace app {

namespace {

using NativeChar = std::filesystem::path::value_type;

constexpr int kSlots = 32;                 // the plot's folder and files, and each output's temporary
constexpr std::size_t kLongestPath = kLongestTemporaryPath + 1;  // with the terminating zero

// A slot's state: free, being filled (not yet for the handler), or a file or folder to
// remove. The handler reads only slots whose state says their path is complete.
enum SlotState : int { kFree = 0, kFilling, kFile, kFolder };
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<long>::is_always_lock_free,
              "the signal handler reads them");

struct Slot {
    std::atomic<int> state{kFree};
    NativeChar path[kLongestPath];
};

Slot slots[kSlots];
std::atomic<int> marked{0};
std::atomic<long> child{0};  // a process to end first; 0: none
#if !defined(_WIN32)
bool stderrIsTerminal = false;  // looked at when the signals are caught, not in the handler
#endif

int removeFile(const NativeChar* path)
{
#if defined(_WIN32)
    return ::_wunlink(path);
#else
    return ::unlink(path);
#endif
}

int removeFolder(const NativeChar* path)
{
#if defined(_WIN32)
    return ::_wrmdir(path);
#else
    return ::rmdir(path);
#endif
}

// Async-signal-safe: system calls on a process and on paths already in place.
void removeMarked()
{
#if !defined(_WIN32)
    if (const long pid = child.load(std::memory_order_acquire); pid > 0) {
        ::kill(static_cast<pid_t>(pid), SIGKILL);
        while (::waitpid(static_cast<pid_t>(pid), nullptr, 0) < 0 && errno == EINTR) {
        }
    }
#endif
    for (Slot& s : slots) {
        if (s.state.load(std::memory_order_acquire) == kFile)
            removeFile(s.path);
    }
    for (Slot& s : slots) {
        if (s.state.load(std::memory_order_acquire) == kFolder)
            removeFolder(s.path);
    }
}

#if defined(_WIN32)
constexpr int kStopSignals[] = {SIGINT, SIGTERM};
#else
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
#endif
constexpr std::size_t kSignalCount = std::size(kStopSignals);

const char* signalName(int signal)
{
    switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
#if !defined(_WIN32)
    case SIGHUP: return "SIGHUP";
    case SIGPIPE: return "SIGPIPE";
#endif
    default: return "a signal";
    }
}

// Written with write(2) alone: the message is put together in a buffer on the stack.
void sayStopped(int signal)
{
    char line[128] = "veskar-sim: stopped by ";
    std::size_t length = std::strlen(line);
    for (const char* part : {signalName(signal), "; unfinished output files removed\n"}) {
        const std::size_t n = std::strlen(part);
        if (length + n >= sizeof line)
            break;
        std::memcpy(line + length, part, n);
        length += n;
    }
#if defined(_WIN32)
    (void)::_write(2, line, static_cast<unsigned>(length));
#else
    // A newline first on a terminal, so the message starts a line of its own after ^C or
    // the progress line.
    static const char newline = '\n';
    if (stderrIsTerminal)
        (void)!::write(STDERR_FILENO, &newline, 1);
    (void)!::write(STDERR_FILENO, line, length);
#endif
}

#if defined(_WIN32)

using Handler = void (*)(int);
Handler previous[kSignalCount];
bool caught[kSignalCount];

extern "C" void onStopRemoveTemporaries(int signal)
{
    removeMarked();
    sayStopped(signal);
    std::_Exit(128 + signal);
}

void catchSignal(std::size_t i)
{
    previous[i] = std::signal(kStopSignals[i], onStopRemoveTemporaries);
    caught[i] = previous[i] != SIG_ERR;
    if (caught[i] && previous[i] == SIG_IGN) {
        std::signal(kStopSignals[i], SIG_IGN);
        caught[i] = false;
    }
}

void restoreSignal(std::size_t i)
{
    if (caught[i])
        std::signal(kStopSignals[i], previous[i]);
}

#else

struct sigaction previous[kSignalCount];
bool caught[kSignalCount];

extern "C" void onStopRemoveTemporaries(int signal)
{
    removeMarked();
    sayStopped(signal);
    // Ended by the signal itself: its default action, unblocked, raised again.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::raise(signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::_exit(128 + signal);  // not reached: the default action of each of them ends the program
}

void catchSignal(std::size_t i)
{
    caught[i] = false;
    if (::sigaction(kStopSignals[i], nullptr, &previous[i]) != 0 || previous[i].sa_handler == SIG_IGN)
        return;
    struct sigaction action {};
    action.sa_handler = onStopRemoveTemporaries;
    sigemptyset(&action.sa_mask);
    for (const int other : kStopSignals)
        sigaddset(&action.sa_mask, other);  // one stop at a time
    caught[i] = ::sigaction(kStopSignals[i], &action, nullptr) == 0;
}

void restoreSignal(std::size_t i)
{
    if (caught[i])
        ::sigaction(kStopSignals[i], &previous[i], nullptr);
}

#endif

}  // namespace

TemporaryMark::TemporaryMark(const std::filesystem::path& path, Kind kind) : slot_(-1)
{
    const auto& native = path.native();
    if (native.size() >= kLongestPath)
        throw std::runtime_error(path.string() + ": cannot write: the path is longer than " +
                                 std::to_string(kLongestPath - 1) + " characters");
    for (int i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (slots[i].state.compare_exchange_strong(expected, kFilling, std::memory_order_acquire)) {
            slot_ = i;
            break;
        }
    }
    if (slot_ < 0)
        throw std::runtime_error(path.string() + ": cannot write: more than " + std::to_string(kSlots) +
                                 " temporary files at once");
    Slot& s = slots[slot_];
    std::memcpy(s.path, native.c_str(), (native.size() + 1) * sizeof(NativeChar));
    s.state.store(kind == Kind::File ? kFile : kFolder, std::memory_order_release);
    marked.fetch_add(1, std::memory_order_relaxed);
}

TemporaryMark::~TemporaryMark()
{
    slots[slot_].state.store(kFree, std::memory_order_release);
    marked.fetch_sub(1, std::memory_order_relaxed);
}

ChildMark::ChildMark(long processId)
{
    child.store(processId, std::memory_order_release);
}

ChildMark::~ChildMark()
{
    child.store(0, std::memory_order_release);
}

StopSignalCleanup::StopSignalCleanup()
{
#if !defined(_WIN32)
    stderrIsTerminal = ::isatty(STDERR_FILENO) == 1;
#endif
    for (std::size_t i = 0; i < kSignalCount; ++i)
        catchSignal(i);
}

StopSignalCleanup::~StopSignalCleanup()
{
    for (std::size_t i = 0; i < kSignalCount; ++i)
        restoreSignal(i);
}

int markedTemporaries()
{
    return marked.load(std::memory_order_relaxed);
}

}  // namespace app
