/*
 * Opens an input file as a byte stream, turning each way the open can fail into an InputError that
 * names the file and gives a reason.
 */
#include "sim/input_file.h"

#include <cerrno>
#include <cstring>

#include "sim/errors.h"

namespace sim {

std::ifstream openInputFile(const std::filesystem::path& file, const std::string& what)
{
    std::error_code ec;
    // The error code keeps a failed status check from throwing here, so a missing path goes on to
    // the open below and is reported there.
    if (std::filesystem::is_directory(file, ec))
        throw InputError(file, "cannot read the " + what + ": it is a folder, not a file");
    // errno is cleared first so that an earlier failure is not blamed; when the open sets no
    // errno, a generic reason is given.
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        const int error = errno;
        const std::string why = error != 0 ? std::strerror(error) : "it cannot be opened";
        throw InputError(file, "cannot read the " + what + ": " + why);
    }
    return in;
}

}  // namespace sim
