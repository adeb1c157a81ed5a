// The bytes of a module file as its header checks read them: unsigned fields of 1, 2, 4
// or 8 bytes in the file's byte order, and ranges tested against the file's end without
// overflow. Reading outside the file is a fault of the check itself (it tests each range
// first), so it throws std::logic_error rather than reading past the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sim::module_file {

class FileBytes {
public:
    FileBytes(std::string_view bytes, bool littleEndian) : bytes_(bytes), little_(littleEndian) {}

    std::uint64_t size() const { return bytes_.size(); }
    // Whether the `length` bytes from `offset` lie inside the file.
    bool holds(std::uint64_t offset, std::uint64_t length) const
    {
        return offset <= size() && length <= size() - offset;
    }
    // The unsigned field of `width` bytes at `offset`.
    std::uint64_t field(std::uint64_t offset, unsigned width) const
    {
        if (!holds(offset, width))
            throw std::logic_error("module check read past the file's end");
        std::uint64_t value = 0;
        for (unsigned i = 0; i < width; ++i) {
            const auto byte = static_cast<unsigned char>(bytes_[static_cast<std::size_t>(offset) + i]);
            value |= std::uint64_t(byte) << (8 * (little_ ? i : width - 1 - i));
        }
        return value;
    }
    std::uint16_t u16(std::uint64_t offset) const { return static_cast<std::uint16_t>(field(offset, 2)); }
    std::uint32_t u32(std::uint64_t offset) const { return static_cast<std::uint32_t>(field(offset, 4)); }
    bool startsWith(std::string_view prefix, std::uint64_t at = 0) const
    {
        return holds(at, prefix.size()) && bytes_.substr(static_cast<std::size_t>(at), prefix.size()) == prefix;
    }

private:
    std::string_view bytes_;
    bool little_;
};

// "bytes A to B" of a range for messages (B its last byte), "byte A" for an empty one.
inline std::string byteRange(std::uint64_t offset, std::uint64_t length)
{
    if (length == 0)
        return "byte " + std::to_string(offset);
    return "bytes " + std::to_string(offset) + " to " + std::to_string(offset + (length - 1));
}

// "<what> (bytes A to B) ends past the file's end (N bytes)", or "" when the range lies
// inside the file.
inline std::string outside(const FileBytes& f, const std::string& what, std::uint64_t offset, std::uint64_t length)
{
    if (f.holds(offset, length))
        return "";
    const bool overflows = length > std::numeric_limits<std::uint64_t>::max() - offset;
    return "the file is cut short or damaged: " + what + " (" +
           (overflows ? "at byte " + std::to_string(offset) + ", " + std::to_string(length) + " bytes"
                      : byteRange(offset, length)) +
           ") ends past the file's end (" + std::to_string(f.size()) + " bytes)";
}

}  // namespace sim::module_file
