// The program's temporary files, and the stop signals that remove them.
//
// An output is written to a temporary file beside it and renamed into place when whole
// (output_file.h); the plot is drawn in a folder of its own. A run stopped by a signal
// must not leave these behind, and a signal handler may do little: so every temporary is
// kept here, while it exists, as a C string in a fixed table the handler reads, removing
// each with unlink(2) (a folder with rmdir(2), after the files) before the program ends
// as the signal would have ended it.
#pragma once

#include <cstddef>
#include <filesystem>

namespace app {

// The longest path a temporary may have (characters, as the system counts them).
inline constexpr std::size_t kLongestTemporaryPath = 4095;

// A temporary file or folder, in the table from construction to destruction. Register
// before the file is made and drop the mark once it is renamed or removed, so that a stop
// at any moment between leaves nothing. Throws std::runtime_error naming the path when it
// is too long to keep or the table is full.
class TemporaryMark {
public:
    enum class Kind { File, Folder };
    explicit TemporaryMark(const std::filesystem::path& path, Kind kind = Kind::File);
    ~TemporaryMark();
    TemporaryMark(const TemporaryMark&) = delete;
    TemporaryMark& operator=(const TemporaryMark&) = delete;

private:
    int slot_;
};

// A program the program started and waits for (gnuplot, drawing into the plot's folder):
// a stop ends it (SIGKILL) and waits for it before removing the temporaries, so that it
// makes no file in them after. One at a time. POSIX only: nothing on Windows.
class ChildMark {
public:
    explicit ChildMark(long processId);
    ~ChildMark();
    ChildMark(const ChildMark&) = delete;
    ChildMark& operator=(const ChildMark&) = delete;
};

// While it lives, SIGINT, SIGTERM, SIGHUP and SIGPIPE (on Windows SIGINT and SIGTERM, the
// only ones there) stop the program this way: every marked temporary is removed, one line
// on standard error says so ("veskar-sim: stopped by SIGINT; unfinished output files
// removed"), and the signal is raised again with its default action, so that the program
// ends killed by it (a shell shows 128 plus its number). On Windows the program exits
// with 128 plus the number. A signal the program was started with ignored (nohup's
// SIGHUP) stays ignored. The actions before are restored on destruction.
class StopSignalCleanup {
public:
    StopSignalCleanup();
    ~StopSignalCleanup();
    StopSignalCleanup(const StopSignalCleanup&) = delete;
    StopSignalCleanup& operator=(const StopSignalCleanup&) = delete;
};

// How many temporaries are marked now (for tests).
int markedTemporaries();

}  // namespace app
