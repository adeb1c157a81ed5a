// Opening and reading the host's input files (class configurations, plug-in lists,
// scenarios, meshes). These files are shared between users, so reading is bounded: only
// regular files are read (a FIFO, device, socket or folder is refused before it is
// opened, so that nothing blocks), a file may hold at most kMaxInputFileSize bytes and a
// line at most kMaxInputLineLength bytes, and running out of memory is reported as an
// error naming the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <istream>
#include <new>
#include <string>
#include <type_traits>

#include "sim/base/errors.h"
#include "sim/base/memory_reserve.h"

namespace sim {

inline constexpr std::uintmax_t kMaxInputFileSize = 64u << 20;   // bytes (64 MiB)
inline constexpr std::size_t kMaxInputLineLength = 64u << 10;    // bytes (64 KiB), line end excluded
// What a reader holds while it reads a file and after, at most: this many times the
// file's size, beyond a small constant (the manual states it; the tests hold each reader
// to it with files of their shortest lines).
inline constexpr std::size_t kReaderMemoryMultiple = 16;

// Opens `file` for reading as bytes. Throws InputError "cannot read the <what>: <why>"
// when it is missing, not a regular file, larger than kMaxInputFileSize, or refused by
// the system.
std::ifstream openInputFile(const std::filesystem::path& file, const std::string& what);

// The whole of `file` as text, with the checks of openInputFile and of InputLines (no
// line longer than kMaxInputLineLength).
std::string readInputText(const std::filesystem::path& file, const std::string& what);

// Lines of a stream, each without its '\n' (a '\r' before it is kept, as std::getline
// keeps it). Throws InputError naming the file and line when a line is longer than
// kMaxInputLineLength or the stream holds more than kMaxInputFileSize bytes.
class InputLines {
public:
    InputLines(std::istream& in, const std::filesystem::path& file) : in_(in), file_(file) {}

    // The next line into `line`; false at the end of the stream.
    bool next(std::string& line);
    // Number (from 1) of the line last read; after the end, of the last line.
    int lineNumber() const { return lineNo_; }

private:
    std::istream& in_;
    std::filesystem::path file_;
    std::uintmax_t bytes_ = 0;
    int lineNo_ = 0;
};

// Runs `read` (which reads `file`), turning an allocation failure into an InputError that
// names the file: one that threw, and one that the memory reserve let through while
// reading (memory_reserve.h).
template <typename Read>
auto guardedRead(const std::filesystem::path& file, const std::string& what, Read read)
{
    try {
        if constexpr (std::is_void_v<decltype(read())>) {
            read();
            throwIfMemoryRanOut();
        } else {
            auto result = read();
            throwIfMemoryRanOut();
            return result;
        }
    } catch (const std::bad_alloc&) {
        throw InputError(file, "cannot read the " + what + ": out of memory");
    }
}

}  // namespace sim
