// The program's output files: written whole or not at all, keeping what they replace.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/outputs/temporary_files.h"

namespace app {

// The file that writing `file` replaces: `file` itself, or, when it is a symbolic link,
// the file its chain of links ends at (which may not exist yet), so that the link stays a
// link. Throws std::runtime_error "<file>: cannot write: <reason>" for a loop of links.
std::filesystem::path linkTarget(const std::filesystem::path& file);

// A file name in the folder of `file` that no other writer uses, for writing the file
// before it replaces `file` (see replaceFile): ".NAME.tmp-PID-N".
std::filesystem::path temporaryBeside(const std::filesystem::path& file);

// The longest name temporaryBeside gives a file of this name, in the units of the
// system's name limit (bytes; UTF-16 code units on Windows).
std::size_t longestTemporaryName(const std::filesystem::path& name);

// Moves `from` onto `to` in one step, replacing any earlier `to`; throws naming `to` and
// the system's reason. Both are in one folder.
void replaceFile(const std::filesystem::path& from, const std::filesystem::path& to);

// An output file written as a run goes: into a temporary file in the folder of the file
// it replaces (linkTarget), every write checked, and renamed into place by commit().
// Dropped unfinished (destroyed before commit, say by an error), it leaves an earlier
// file as it was; the temporary is marked for removal by a stop signal too
// (temporary_files.h). A file it replaces keeps its permission bits, and its owner and
// group where the system lets the program set them. A `file` that exists and is not a
// regular file (a device, a pipe) is written directly. Errors throw std::runtime_error
// "<file>: cannot write: <reason>".
class OutputStream {
public:
    // Whether commit() waits for the file to reach the disk before renaming it into place:
    // `Synced` for what a user keeps (a crash of the machine leaves the old file or the
    // new, never an empty one); `Unsynced` for files the program checks when it reads
    // them and makes again when they are damaged, where a sync would cost more than the
    // work that made them (a sweep's rows).
    enum class Durability { Synced, Unsynced };

    explicit OutputStream(std::filesystem::path file, Durability durability = Durability::Synced);
    ~OutputStream();
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;

    void write(std::string_view text);
    // Flushes, syncs and closes, then renames into place.
    void commit();

private:
    void removeTemporary();

    std::filesystem::path file_;       // as the user named it
    std::filesystem::path target_;     // what it replaces: file_, or where its links lead
    std::filesystem::path temporary_;  // empty when writing `file_` in place
    std::optional<TemporaryMark> mark_;
    std::FILE* stream_ = nullptr;
    Durability durability_;
};

// Writes `text` to `file` through an OutputStream: whole, or an earlier file left as it
// was. Throws std::runtime_error "<file>: cannot write: <reason>".
void writeFileAtomically(const std::filesystem::path& file, std::string_view text,
                         OutputStream::Durability durability = OutputStream::Durability::Synced);

}  // namespace app
