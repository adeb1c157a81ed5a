#include "sim/base/input_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "sim/base/text_parse.h"

namespace sim {

namespace {

// What a file that is not a regular file is, for the error; empty for a regular file or
// one whose type cannot be told (opening it says why).
std::string notRegular(std::filesystem::file_type type)
{
    using std::filesystem::file_type;
    switch (type) {
    case file_type::directory: return "it is a folder, not a file";
    case file_type::fifo: return "it is a named pipe (FIFO), not a regular file";
    case file_type::character: return "it is a character device, not a regular file";
    case file_type::block: return "it is a block device, not a regular file";
    case file_type::socket: return "it is a socket, not a regular file";
    case file_type::unknown: return "it is not a regular file";
    default: return "";
    }
}

std::string overSize(std::uintmax_t size)
{
    return "it is " + std::to_string(size) + " bytes, over the limit of 64 MiB (" + std::to_string(kMaxInputFileSize) +
           " bytes)";
}

// Refuses anything but a regular file within the size limit, from its type alone, so
// that a FIFO or device is never opened. Symbolic links are followed.
void checkInputFile(const std::filesystem::path& file, const std::string& what)
{
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (const std::string why = notRegular(status.type()); !why.empty())
        throw InputError(file, "cannot read the " + what + ": " + why);
    if (status.type() != std::filesystem::file_type::regular)
        return;  // missing or unreadable: opening it gives the system's reason
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (!ec && size > kMaxInputFileSize)
        throw InputError(file, "cannot read the " + what + ": " + overSize(size));
}

}  // namespace

std::ifstream openInputFile(const std::filesystem::path& file, const std::string& what)
{
    checkInputFile(file, what);
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        const int error = errno;
        const std::string why = error != 0 ? std::strerror(error) : "it cannot be opened";
        throw InputError(file, "cannot read the " + what + ": " + why);
    }
    return in;
}

std::string readInputText(const std::filesystem::path& file, const std::string& what)
{
    return guardedRead(file, what, [&] {
        std::ifstream in = openInputFile(file, what);
        InputLines lines(in, file);
        std::string text, line;
        // The file's size at once, so that the text never holds itself twice while it grows.
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(file, ec);
        text.reserve(ec ? 0 : static_cast<std::size_t>(std::min(size, kMaxInputFileSize)) + 1);
        while (lines.next(line)) {
            text += line;
            text += '\n';
        }
        return text;
    });
}

bool InputLines::next(std::string& line)
{
    line.clear();
    std::streambuf* buf = in_.rdbuf();
    int c = buf ? buf->sbumpc() : std::char_traits<char>::eof();
    if (std::char_traits<char>::eq_int_type(c, std::char_traits<char>::eof())) {
        in_.setstate(std::ios::eofbit);
        return false;
    }
    ++lineNo_;
    while (!std::char_traits<char>::eq_int_type(c, std::char_traits<char>::eof()) && c != '\n') {
        if (line.size() == kMaxInputLineLength)
            throw InputError(file_, lineNo_, "the line is longer than the limit of 64 KiB (" +
                                                 std::to_string(kMaxInputLineLength) + " bytes)");
        if (++bytes_ > kMaxInputFileSize)
            throw InputError(file_, lineNo_, "the input is longer than the limit of 64 MiB (" +
                                                 std::to_string(kMaxInputFileSize) + " bytes)");
        line.push_back(static_cast<char>(c));
        c = buf->sbumpc();
    }
    ++bytes_;  // the line end
    if (lineNo_ == 1)
        dropByteOrderMark(line);
    return true;
}

}  // namespace sim
