#include "app/outputs/output_check.h"

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "app/outputs/output_file.h"
#include "app/outputs/temporary_files.h"

#if defined(_WIN32)
#include <io.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace app {

namespace {

namespace fs = std::filesystem;

// The installation's folders whose files a run reads (the class configurations and the
// plug-in list, the meshes, the modules).
constexpr const char* kReadFolders[] = {"Config", "Meshes", "Modules"};
constexpr std::size_t kMostWalked = 100000;  // entries of each looked through for other names of an output

#if defined(_WIN32)
constexpr std::size_t kWindowsNameMax = 255;  // UTF-16 code units
#endif

[[noreturn]] void refuse(const OutputRequest& o, const std::string& why)
{
    if (o.option.empty())
        throw std::runtime_error(o.file.string() + ": cannot write: " + why);
    throw std::runtime_error(o.option + " " + o.file.string() + ": " + why);
}

// The path as the system reaches it: absolute, links in it followed, "." and ".." gone.
fs::path resolved(const fs::path& file)
{
    std::error_code ec;
    const fs::path absolute = fs::absolute(file, ec);
    const fs::path canonical = fs::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal() : canonical;
}

bool identical(const fs::path& a, const fs::path& b)
{
    std::error_code ec;
    return fs::equivalent(a, b, ec) && !ec;
}

// The same file by resolved path, or (both existing) by identity: hard links too.
bool sameFile(const fs::path& a, const fs::path& b)
{
    return resolved(a) == resolved(b) || identical(a, b);
}

bool within(const fs::path& file, const fs::path& folder)
{
    const fs::path f = resolved(file), d = resolved(folder);
    auto fi = f.begin();
    for (auto di = d.begin(); di != d.end(); ++di, ++fi) {
        if (di->empty() && std::next(di) == d.end())
            break;  // a trailing separator
        if (fi == f.end() || *fi != *di)
            return false;
    }
    return fi != f.end();
}

bool writable(const fs::path& path)
{
#if defined(_WIN32)
    return _waccess(path.c_str(), 2) == 0;
#else
    return ::access(path.c_str(), W_OK) == 0;
#endif
}

// No write permission for the user, or (for a user such as root, whom the permission bits
// do not stop) none for anyone, or none for the owner when that is the user.
bool readOnly(const fs::path& file)
{
#if defined(_WIN32)
    std::error_code ec;
    return (fs::status(file, ec).permissions() & fs::perms::owner_write) == fs::perms::none;
#else
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return false;
    return ::access(file.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0 ||
           (st.st_uid == ::geteuid() && (st.st_mode & S_IWUSR) == 0);
#endif
}

// The longest file name the folder's file system takes, in the units of the system.
std::size_t nameMax(const fs::path& folder)
{
#if defined(_WIN32)
    (void)folder;
    return kWindowsNameMax;
#else
    const long max = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return max > 0 ? static_cast<std::size_t>(max) : 255;
#endif
}

// A name the system takes for a file, with room for its temporary beside it.
void checkName(const OutputRequest& o, const fs::path& target, const fs::path& folder)
{
    const fs::path name = target.filename();
    if (name.empty() || name == "." || name == "..")
        refuse(o, "is not the name of a file");
#if defined(_WIN32)
    for (const wchar_t c : name.native()) {
        if (c < 32 || std::wcschr(L"<>:\"|?*", c))
            refuse(o, "the name holds a character Windows does not allow in a file name");
    }
#endif
    const std::size_t length = name.native().size(), max = nameMax(folder);
    if (length > max)
        refuse(o, "the name is " + std::to_string(length) + " bytes, longer than the " + std::to_string(max) +
                      " a name may have in " + folder.string());
    if (longestTemporaryName(name) > max)
        refuse(o, "the name is too long for the temporary file written beside it (\".NAME.tmp-PID-N\"): it may have "
                  "at most " + std::to_string(max - (longestTemporaryName(name) - length)) + " bytes here");
    if (target.native().size() - length + longestTemporaryName(name) > kLongestTemporaryPath)
        refuse(o, "the path is too long for the temporary file written beside it (more than " +
                      std::to_string(kLongestTemporaryPath) + " characters)");
}

// Where the file goes can be written: an existing folder the program may write in.
void checkFolder(const OutputRequest& o, const fs::path& folder)
{
    std::error_code ec;
    if (!fs::exists(folder, ec))
        refuse(o, "the folder " + folder.string() + " does not exist");
    if (!fs::is_directory(folder, ec))
        refuse(o, folder.string() + " is not a folder");
    if (!writable(folder))
        refuse(o, "cannot write in " + folder.string() + ": " + std::strerror(errno));
}

// A file of one of the installation's read folders that is `file` (the same file by
// identity: a hard link, or a symbolic link to it, or one in a linked folder); empty if
// none. The walk is bounded, so a loop of folder links ends it.
fs::path readFileThatIs(const fs::path& file, const fs::path& installation)
{
    for (const char* folder : kReadFolders) {
        std::error_code ec;
        std::size_t seen = 0;
        for (auto it = fs::recursive_directory_iterator(
                 installation / folder,
                 fs::directory_options::skip_permission_denied | fs::directory_options::follow_directory_symlink, ec);
             !ec && it != fs::recursive_directory_iterator() && ++seen <= kMostWalked; it.increment(ec)) {
            if (it->is_regular_file(ec) && identical(it->path(), file))
                return it->path();
        }
    }
    return {};
}

void checkNotInput(const OutputRequest& o, const fs::path& target, const RunInputs& inputs)
{
    if (!inputs.scenario.empty() && sameFile(target, inputs.scenario))
        refuse(o, "is the scenario being run (" + inputs.scenario.string() + "); choose another file");
    if (inputs.installation.empty())
        return;
    for (const char* folder : kReadFolders) {
        if (within(target, inputs.installation / folder))
            refuse(o, "is in the installation's " + std::string(folder) + "/ folder (" +
                          (inputs.installation / folder).string() + "), whose files the run reads; choose another file");
    }
    std::error_code ec;
    if (fs::is_regular_file(target, ec)) {
        if (const fs::path input = readFileThatIs(target, inputs.installation); !input.empty())
            refuse(o, "is the same file as " + input.string() + ", which the run reads; choose another file");
    }
}

}  // namespace

void checkOutputs(const std::vector<OutputRequest>& outputs, const RunInputs& inputs)
{
    std::vector<fs::path> targets;
    for (const OutputRequest& o : outputs) {
        if (o.file.empty())
            refuse(o, "the file name is empty");
        fs::path target;
        try {
            target = linkTarget(o.file);
        } catch (const std::runtime_error&) {
            refuse(o, std::make_error_code(std::errc::too_many_symbolic_link_levels).message());
        }
        std::error_code ec;
        const auto status = fs::status(target, ec);
        if (fs::is_directory(status))
            refuse(o, "is a folder, not a file");
        const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
        if (fs::exists(status) && !fs::is_regular_file(status)) {
            // A device or a pipe is written in place.
            if (!writable(target))
                refuse(o, std::strerror(errno));
        } else {
            checkFolder(o, folder);
            checkName(o, target, folder);
            if (fs::exists(status) && readOnly(target))
                refuse(o, "is read-only; make it writable or choose another file");
            checkNotInput(o, target, inputs);
        }
        for (std::size_t i = 0; i < targets.size(); ++i) {
            if (sameFile(targets[i], target))
                refuse(o, "is also the file of " + outputs[i].option + "; give each output its own file");
        }
        targets.push_back(target);
    }
}

}  // namespace app
