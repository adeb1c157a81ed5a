/*
 * Finds the program's folder by reading the /proc/self/exe link and falls back to the working
 * folder when the link cannot be read.
 */
#include "app/cli/install_root.h"

#include <system_error>

namespace app {

std::filesystem::path programFolder()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::filesystem::current_path();
    return exe.parent_path();
}

}  // namespace app
