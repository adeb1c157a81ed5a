/*
 * Draws a picture by running gnuplot in a private folder under the system's temporary folder.
 * PictureFolder makes that folder with mkdtemp and marks it, and each named file inside it, for
 * removal. drawWithGnuplot writes the script there, runs gnuplot without a shell, and copies the
 * resulting plot.png to the requested file with writeFileAtomically. The folder's destructor
 * removes it and everything in it whether drawing succeeded or threw.
 */
#include "app/outputs/gnuplot_picture.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <list>
#include <stdexcept>

#include "app/outputs/external_program.h"
#include "app/outputs/output_file.h"
#include "app/outputs/temporary_files.h"

namespace app {

namespace {

namespace fs = std::filesystem;

std::string readWhole(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // Reads the file as bytes; a file that cannot be opened gives an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The folder gnuplot works in, removed with this; it and the files named are marked for
// removal by a stop signal.
class PictureFolder {
public:
    explicit PictureFolder(const std::vector<std::string>& files)
    {
#if defined(_WIN32)
        (void)files;
        throw std::runtime_error("gnuplot is not run in the Windows build");
#else
        // mkdtemp replaces the trailing XXXXXX in place, so pattern needs a writable buffer, which
        // std::string data() provides.
        std::string pattern = (fs::temp_directory_path() / "veskar-plot-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error(pattern + ": cannot make a folder for the plot: " + std::strerror(errno));
        path_ = pattern;
        marks_.emplace_back(path_, TemporaryMark::Kind::Folder);
        for (const std::string& file : files)
            marks_.emplace_back(path_ / file);
#endif
    }
    ~PictureFolder()
    {
        std::error_code ec;
        // Uses the error_code overload so removal never throws from the destructor.
        fs::remove_all(path_, ec);
    }
    PictureFolder(const PictureFolder&) = delete;
    PictureFolder& operator=(const PictureFolder&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
    std::list<TemporaryMark> marks_;
};

}  // namespace

void drawWithGnuplot(const fs::path& gnuplot, const fs::path& file, const std::vector<std::string>& dataFiles,
                     const GnuplotScript& script)
{
    std::vector<std::string> files = dataFiles;
    // The names this function writes itself are added so a stop signal removes them as well.
    files.insert(files.end(), {"plot.gp", "plot.png", "messages.txt"});
    const PictureFolder folder(files);
    const fs::path picture = folder.path() / "plot.png";
    const fs::path messages = folder.path() / "messages.txt";
    writeFileAtomically(folder.path() / "plot.gp", script(folder.path(), picture));
    // The script's path is gnuplot's only argument; its output and errors land in messages.txt,
    // which is quoted if drawing fails.
    const int status = runWithoutShell(gnuplot, {(folder.path() / "plot.gp").string()}, messages);
    // A zero exit that produced no plot.png still counts as a failure.
    if (status != 0 || !fs::is_regular_file(picture))
        throw std::runtime_error(file.string() + ": gnuplot failed: " + readWhole(messages));
    // The picture goes through the atomic write, so a failure there leaves any earlier file as it
    // was.
    writeFileAtomically(file, readWhole(picture));
}

}  // namespace app
