#include "app/outputs/output_file.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <system_error>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace app {

namespace {

constexpr int kMostLinks = 40;  // links followed before a chain counts as a loop, as the kernel does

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

std::atomic<int> temporaryCounter{0};

// Flushes, syncs (with `sync`) and closes a stream; the error number of the first
// failure, or 0.
int finishAndClose(std::FILE* f, bool sync)
{
    int error = 0;
    if (std::fflush(f) != 0)
        error = errno ? errno : EIO;
#if !defined(_WIN32)
    // On disk before the rename, so that a crash cannot leave an empty file in its place.
    if (sync && error == 0 && ::fsync(::fileno(f)) != 0 && errno != EINVAL && errno != EROFS)
        error = errno;
#else
    (void)sync;
#endif
    if (std::fclose(f) != 0 && error == 0)
        error = errno ? errno : EIO;
    return error;
}

std::FILE* openInPlace(const std::filesystem::path& file)
{
#if defined(_WIN32)
    return _wfopen(file.c_str(), L"wb");
#else
    return std::fopen(file.c_str(), "wb");
#endif
}

#if !defined(_WIN32)
// Gives the temporary file the owner, group and permission bits (read, write, execute for
// each) of the file it replaces; not its set-user-ID or set-group-ID bits, which no new
// contents inherit. Setting the owner needs a privilege the program may lack: then the
// group alone, or neither, without error (the file is then the user's own, as a new one
// would be).
int keepPermissions(int fd, const struct stat& replaced)
{
    struct stat made {};
    if (::fstat(fd, &made) != 0)
        return errno;
    if ((made.st_uid != replaced.st_uid || made.st_gid != replaced.st_gid) &&
        ::fchown(fd, replaced.st_uid, replaced.st_gid) != 0) {
        if (errno != EPERM)
            return errno;
        if (made.st_gid != replaced.st_gid && ::fchown(fd, static_cast<uid_t>(-1), replaced.st_gid) != 0 &&
            errno != EPERM)
            return errno;
    }
    if (::fchmod(fd, replaced.st_mode & 0777) != 0)
        return errno;
    return 0;
}
#endif

// Makes the temporary file, which must not exist yet (so that nothing another user put
// there, a link say, is written through). A replaced file's permissions come first, so
// its contents are never more widely readable than the file they replace. Null with errno
// set on failure; the temporary may then exist and is the caller's to remove.
std::FILE* createTemporary(const std::filesystem::path& temporary, const std::filesystem::path& replaced)
{
#if defined(_WIN32)
    (void)replaced;
    const int fd = ::_wopen(temporary.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0)
        return nullptr;
    std::FILE* stream = ::_wfdopen(fd, L"wb");
    if (!stream) {
        const int error = errno;
        ::_close(fd);
        errno = error;
    }
    return stream;
#else
    struct stat old {};
    const bool replacing = ::stat(replaced.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
    if (fd < 0)
        return nullptr;
    int error = replacing ? keepPermissions(fd, old) : 0;
    std::FILE* stream = error == 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!stream) {
        error = error ? error : errno;
        ::close(fd);
        errno = error;
    }
    return stream;
#endif
}

}  // namespace

std::filesystem::path linkTarget(const std::filesystem::path& file)
{
    std::filesystem::path at = file;
    for (int hops = 0; hops <= kMostLinks; ++hops) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(at, ec)))
            return at;
        const std::filesystem::path next = std::filesystem::read_symlink(at, ec);
        if (ec)
            return at;  // opening it gives the system's reason
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    throw std::runtime_error(file.string() + ": cannot write: " +
                             std::make_error_code(std::errc::too_many_symbolic_link_levels).message());
}

std::filesystem::path temporaryBeside(const std::filesystem::path& file)
{
    std::filesystem::path name = file.filename();
    name += ".tmp-" + std::to_string(processId()) + "-" + std::to_string(temporaryCounter++);
    return file.parent_path() / ("." + name.string());
}

std::size_t longestTemporaryName(const std::filesystem::path& name)
{
    const std::string suffix = ".tmp-" + std::to_string(processId()) + "-" +
                               std::to_string(std::numeric_limits<int>::max());
    return 1 + name.filename().native().size() + suffix.size();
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
        const int error = errno;
        std::error_code ec;
        std::filesystem::remove(from, ec);
        fail(to, error);
    }
#endif
}

OutputStream::OutputStream(std::filesystem::path file, Durability durability)
    : file_(std::move(file)), target_(linkTarget(file_)), durability_(durability)
{
    std::error_code ec;
    const auto status = std::filesystem::status(target_, ec);
    if (std::filesystem::is_directory(status))
        throw std::runtime_error(file_.string() + ": cannot write: it is a folder, not a file");
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        stream_ = openInPlace(file_);  // a device or a pipe
        if (!stream_)
            fail(file_, errno);
        return;
    }
    temporary_ = temporaryBeside(target_);
    mark_.emplace(temporary_);  // before the file exists: a stop from here on removes it
    stream_ = createTemporary(temporary_, target_);
    if (!stream_) {
        const int error = errno;
        if (error != EEXIST)  // not ours to remove
            removeTemporary();
        mark_.reset();
        fail(file_, error);
    }
}

OutputStream::~OutputStream()
{
    if (stream_)
        std::fclose(stream_);
    removeTemporary();
}

void OutputStream::removeTemporary()
{
    if (!mark_)
        return;
    std::error_code ec;
    std::filesystem::remove(temporary_, ec);
    mark_.reset();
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
    stream_ = nullptr;
    if (const int error = finishAndClose(f, durability_ == Durability::Synced)) {
        removeTemporary();
        fail(file_, error);
    }
    if (temporary_.empty())
        return;
    replaceFile(temporary_, target_);  // removes the temporary when it fails
    mark_.reset();
}

void writeFileAtomically(const std::filesystem::path& file, std::string_view text, OutputStream::Durability durability)
{
    OutputStream out(file, durability);
    out.write(text);
    out.commit();
}

}  // namespace app
