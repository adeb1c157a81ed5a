// Module files as bytes for the module check's tests: a real built module read whole, a
// field written in place, and a small Windows DLL made field by field (its headers and one
// section of raw data, nothing to run).
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace module_bytes {

inline std::string read(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::string bytes;
    char chunk[1 << 16];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    return bytes;
}

inline void write(const std::filesystem::path& file, const std::string& bytes)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Writes the `width`-byte field `value` at `offset`, in the given byte order.
inline void put(std::string& bytes, std::size_t offset, unsigned width, std::uint64_t value, bool little = true)
{
    for (unsigned i = 0; i < width; ++i)
        bytes.at(offset + i) = static_cast<char>(value >> (8 * (little ? i : width - 1 - i)));
}

// Where the fields of the crafted DLL are.
struct PeLayout {
    static constexpr std::size_t kPe = 0x40;                    // PE signature
    static constexpr std::size_t kFileHeader = kPe + 4;         // Machine, then the counts
    static constexpr std::size_t kCharacteristics = kFileHeader + 18;
    static constexpr std::size_t kOptional = kFileHeader + 20;  // magic first
    static constexpr std::size_t kRaw = 0x200, kSize = 0x400;   // one section's raw data, the file's size
    std::size_t directories;  // the data directories
    std::size_t sections;     // the section table
};

inline PeLayout peLayout(bool wide)
{
    const std::size_t fixed = wide ? 112 : 96;
    return {PeLayout::kOptional + fixed, PeLayout::kOptional + fixed + 16 * 8};
}

// A whole DLL of the machine given, PE32+ when `wide`, else PE32.
inline std::string craftedDll(bool wide, std::uint16_t machine)
{
    const PeLayout l = peLayout(wide);
    std::string b(PeLayout::kSize, '\0');
    b[0] = 'M';
    b[1] = 'Z';
    put(b, 0x3c, 4, PeLayout::kPe);
    b.replace(PeLayout::kPe, 4, std::string("PE\0\0", 4));
    put(b, PeLayout::kFileHeader, 2, machine);
    put(b, PeLayout::kFileHeader + 2, 2, 1);                                // one section
    put(b, PeLayout::kFileHeader + 16, 2, l.sections - PeLayout::kOptional);  // optional header's size
    put(b, PeLayout::kCharacteristics, 2, 0x2022);                           // DLL, executable image
    put(b, PeLayout::kOptional, 2, wide ? 0x20b : 0x10b);
    put(b, PeLayout::kOptional + 60, 4, PeLayout::kRaw);                     // size of the headers
    put(b, l.directories - 4, 4, 16);                                        // data directories
    b.replace(l.sections, 5, ".text");
    put(b, l.sections + 8, 4, 0x10);                                         // virtual size
    put(b, l.sections + 12, 4, 0x1000);                                      // virtual address
    put(b, l.sections + 16, 4, PeLayout::kSize - PeLayout::kRaw);            // raw data's size
    put(b, l.sections + 20, 4, PeLayout::kRaw);                              // and place
    return b;
}

}  // namespace module_bytes
