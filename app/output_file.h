// The program's output files: checked before a run, written whole or not at all.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace app {

// Throws std::runtime_error, naming the option and the file, when `file` cannot be
// written: its folder is missing or not writable, or the path is a folder. A run checks
// every output this way before it simulates anything.
void requireWritableOutput(std::string_view option, const std::filesystem::path& file);

// A file name in the folder of `file` that no other writer uses, for writing the file
// before it replaces `file` (see replaceFile).
std::filesystem::path temporaryBeside(const std::filesystem::path& file);

// Moves `from` onto `to` in one step, replacing any earlier `to`; throws naming `to` and
// the system's reason. Both are in one folder.
void replaceFile(const std::filesystem::path& from, const std::filesystem::path& to);

// An output file written as a run goes: into a temporary file in the same folder, every
// write checked, and renamed into place by commit(). Dropped unfinished (destroyed before
// commit, say by an error), it leaves an earlier `file` as it was. A `file` that exists
// and is not a regular file (a device, a pipe) is written directly. Errors throw
// std::runtime_error "<file>: cannot write: <reason>".
class OutputStream {
public:
    explicit OutputStream(std::filesystem::path file);
    ~OutputStream();
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;

    void write(std::string_view text);
    // Flushes, syncs and closes, then renames into place.
    void commit();

private:
    std::filesystem::path file_;
    std::filesystem::path temporary_;  // empty when writing `file_` in place
    std::FILE* stream_ = nullptr;
};

// Writes `text` to `file`: to a temporary file in the same folder, checked at every write,
// flush and close, then renamed into place, so that a failure leaves an earlier `file`
// as it was. A `file` that exists and is not a regular file (a device, a pipe) is written
// directly. Throws std::runtime_error "<file>: cannot write: <reason>".
void writeFileAtomically(const std::filesystem::path& file, std::string_view text);

}  // namespace app
