/*
 * Writes output files so that a regular file is either replaced whole or left as it was.
 * OutputStream writes into a temporary file beside the target, checks each write, and commit()
 * flushes, syncs and closes that file, then renames it over the target. If the stream is destroyed
 * before commit, the temporary is removed. A path that exists but is not a regular file, such as a
 * device or a pipe, is opened directly and never renamed. requireWritableOutput checks the same
 * conditions before any work starts, and writeFileAtomically does the construct, write and commit
 * steps in that order.
 */
#include "app/output_file.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#if defined(_WIN32)
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace app {

namespace {

[[noreturn]] void fail(const std::filesystem::path& file, int error)
{
    throw std::runtime_error(file.string() + ": cannot write: " + std::strerror(error));
}

int processId()
{
#if defined(_WIN32)
    return _getpid();
#else
    return static_cast<int>(::getpid());
#endif
}

// A folder to make files in, or a device to write to.
bool writable(const std::filesystem::path& path)
{
#if defined(_WIN32)
    // Mode 2 asks _waccess about write permission, the counterpart of W_OK below.
    return _waccess(path.c_str(), 2) == 0;
#else
    return ::access(path.c_str(), W_OK) == 0;
#endif
}

// Flushes, syncs and closes a stream; the error number of the first failure, or 0.
int finishAndClose(std::FILE* f)
{
    int error = 0;
    // errno can still be zero after a failed fflush, so EIO is reported instead and a failure
    // never reads as 0.
    if (std::fflush(f) != 0)
        error = errno ? errno : EIO;
#if !defined(_WIN32)
    // On disk before the rename, so that a crash cannot leave an empty file in its place.
    if (error == 0 && ::fsync(::fileno(f)) != 0 && errno != EINVAL && errno != EROFS)
        error = errno;
#endif
    // fclose runs even after an earlier failure so the stream is always released; only the first
    // error number is kept.
    if (std::fclose(f) != 0 && error == 0)
        error = errno ? errno : EIO;
    return error;
}

std::FILE* openForWriting(const std::filesystem::path& file)
{
#if defined(_WIN32)
    return _wfopen(file.c_str(), L"wb");
#else
    return std::fopen(file.c_str(), "wb");
#endif
}

}  // namespace

void requireWritableOutput(std::string_view option, const std::filesystem::path& file)
{
    // The prefix of every message, for example "--csv out.csv".
    const std::string what = std::string(option) + " " + file.string();
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec))
        throw std::runtime_error(what + ": is a folder, not a file");
    // A bare name such as "out.csv" has no parent path, so the current folder "." is checked.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    if (!std::filesystem::exists(folder, ec))
        throw std::runtime_error(what + ": the folder " + folder.string() + " does not exist");
    if (!std::filesystem::is_directory(folder, ec))
        throw std::runtime_error(what + ": " + folder.string() + " is not a folder");
    // A device or a pipe is written in place; a file is replaced from its folder.
    const auto status = std::filesystem::status(file, ec);
    // An existing non-regular path is written in place, so only its own write access matters, not
    // its folder's.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        if (!writable(file))
            throw std::runtime_error(what + ": " + std::strerror(errno));
        return;
    }
    // A missing or regular file is made as a temporary in its folder and renamed, so the folder
    // itself must be writable.
    if (!writable(folder))
        throw std::runtime_error(what + ": cannot write in " + folder.string() + ": " + std::strerror(errno));
}

std::filesystem::path temporaryBeside(const std::filesystem::path& file)
{
    // Being static and atomic, the counter gives each call in the process a new number, even
    // across threads; the process id separates processes.
    static std::atomic<int> counter{0};
    std::filesystem::path name = file.filename();
    // For "out.csv" in process 4321 on the third call, the name becomes "out.csv.tmp-4321-2", and
    // the next line prefixes a dot: ".out.csv.tmp-4321-2".
    name += ".tmp-" + std::to_string(processId()) + "-" + std::to_string(counter++);
    return file.parent_path() / ("." + name.string());
}

void replaceFile(const std::filesystem::path& from, const std::filesystem::path& to)
{
#if defined(_WIN32)
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        std::error_code ec;
        std::filesystem::remove(from, ec);
        throw std::runtime_error(to.string() + ": cannot write: " +
                                 std::system_category().message(static_cast<int>(GetLastError())));
    }
#else
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        // errno is saved before remove(), which can change it.
        const int error = errno;
        std::error_code ec;
        // The temporary is removed so that a failed rename leaves no stray file beside the target.
        std::filesystem::remove(from, ec);
        fail(to, error);
    }
#endif
}

OutputStream::OutputStream(std::filesystem::path file) : file_(std::move(file))
{
    std::error_code ec;
    const auto status = std::filesystem::status(file_, ec);
    if (std::filesystem::is_directory(status))
        throw std::runtime_error(file_.string() + ": cannot write: it is a folder, not a file");
    // temporary_ is set only for a missing or regular target; otherwise it stays empty and file_
    // itself is opened.
    if (!std::filesystem::exists(status) || std::filesystem::is_regular_file(status))
        temporary_ = temporaryBeside(file_);
    stream_ = openForWriting(temporary_.empty() ? file_ : temporary_);
    if (!stream_)
        fail(file_, errno);
}

OutputStream::~OutputStream()
{
    // A null stream means commit() already ran, or the constructor threw before opening anything.
    if (!stream_)
        return;
    std::fclose(stream_);
    std::error_code ec;
    // Removing the uncommitted temporary leaves any earlier file untouched; a device or pipe
    // written in place keeps whatever was already written.
    if (!temporary_.empty())
        std::filesystem::remove(temporary_, ec);
}

void OutputStream::write(std::string_view text)
{
    if (!stream_)
        throw std::logic_error(file_.string() + ": written after it was finished");
    if (std::fwrite(text.data(), 1, text.size(), stream_) != text.size())
        fail(file_, errno ? errno : EIO);
}

void OutputStream::commit()
{
    if (!stream_)
        return;
    std::FILE* f = stream_;
    // stream_ is cleared first so a second commit returns at once and the destructor cannot close
    // f again, even when fail() throws below.
    stream_ = nullptr;
    if (const int error = finishAndClose(f)) {
        std::error_code ec;
        if (!temporary_.empty())
            std::filesystem::remove(temporary_, ec);
        fail(file_, error);
    }
    // An in-place stream has nothing to rename.
    if (!temporary_.empty())
        replaceFile(temporary_, file_);
}

void writeFileAtomically(const std::filesystem::path& file, std::string_view text)
{
    OutputStream out(file);
    out.write(text);
    out.commit();
}

}  // namespace app
