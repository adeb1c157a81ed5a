// The check of a PE library (Windows DLL): the DOS header and its pointer to the PE
// signature, the file header (machine, a DLL), the optional header (PE32 or PE32+, its
// data directories), the section table and each section's raw data, and an attached
// signature (the one directory that names a file range rather than an address).
#include <string>

#include "sim/modules/module_file_bytes.h"
#include "sim/modules/module_file_check.h"

namespace sim {

namespace {

using module_file::FileBytes;
using module_file::outside;

// kNewHeaderAt is the DOS header field holding the PE signature's offset; the file header is 20
// bytes and each section header 40.
constexpr std::uint64_t kDosHeader = 64, kNewHeaderAt = 0x3c, kFileHeader = 20, kSectionHeader = 40;
// Flags of the file header's characteristics: an image (not an object file) and a DLL (not an
// EXE).
constexpr std::uint16_t kExecutableImage = 0x0002, kDll = 0x2000;
constexpr std::uint16_t kPe32 = 0x10b, kPe32Plus = 0x20b;
constexpr unsigned kSecurityDirectory = 4;

std::string dosProblem(const FileBytes& f)
{
    // A one-byte file "M" is called cut short; any other file not starting with MZ is foreign,
    // with an ELF file named as such.
    if (f.size() < 2 && f.startsWith("M"))
        return "the file is cut short: it ends inside the DOS signature";
    if (!f.startsWith("MZ"))
        return f.startsWith("\x7f" "ELF") ? "it is an ELF (Linux) library, not a Windows DLL"
                                          : "it is not a Windows DLL (its first bytes are not the DOS signature 'MZ')";
    // The whole 64-byte DOS header must lie in the file before the signature offset at 0x3c is
    // read.
    return outside(f, "the DOS header", 0, kDosHeader);
}

// The optional header at `at`, `size` bytes: its magic, fixed part and data directories.
std::string optionalHeaderProblem(const FileBytes& f, std::uint64_t at, std::uint16_t size, const ModuleKind& kind)
{
    // The declared size is tested against the file first, so every read below stays inside the
    // file.
    if (const std::string p = outside(f, "the optional header", at, size); !p.empty())
        return p;
    if (size < 2)
        return "its optional header is missing";
    const std::uint16_t magic = f.u16(at);
    if (magic != kPe32 && magic != kPe32Plus)
        return "its optional header's magic " + std::to_string(magic) + " is neither PE32 nor PE32+";
    if ((magic == kPe32Plus) != kind.wide)
        return std::string("it is a ") + (magic == kPe32Plus ? "64-bit (PE32+)" : "32-bit (PE32)") +
               " library, this host loads " + (kind.wide ? "64-bit (PE32+)" : "32-bit (PE32)") + " ones";
    // The count of data directories is the last field of this fixed part, at fixed - 4.
    const std::uint64_t fixed = magic == kPe32Plus ? 112 : 96;  // up to the data directories
    if (size < fixed)
        return "its optional header (" + std::to_string(size) + " bytes) is shorter than its fixed part (" +
               std::to_string(fixed) + " bytes)";
    const std::uint32_t directories = f.u32(at + fixed - 4);
    // Each directory takes 8 bytes, e.g. 16 directories in PE32+ need 112 + 128 = 240 bytes of
    // optional header.
    if (directories > 16 || fixed + 8ull * directories > size)
        return "its optional header names " + std::to_string(directories) + " data directories, more than it holds";
    // The field at offset 60 (SizeOfHeaders) must not exceed the file's size.
    if (const std::uint32_t headers = f.u32(at + 60); headers > f.size())
        return outside(f, "the headers", 0, headers);
    // The security directory, index 4, holds a file offset and length rather than an address, so
    // its range can be tested against the file.
    if (directories > kSecurityDirectory) {
        const std::uint64_t entry = at + fixed + 8ull * kSecurityDirectory;
        if (const std::uint32_t length = f.u32(entry + 4); length != 0)
            return outside(f, "the attached signature", f.u32(entry), length);
    }
    return "";
}

std::string sectionsProblem(const FileBytes& f, std::uint64_t table, std::uint16_t count)
{
    // At most 65535 headers times 40 bytes, so the product cannot overflow.
    if (const std::string p = outside(f, "the section table", table, count * kSectionHeader); !p.empty())
        return p;
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::uint64_t at = table + i * kSectionHeader;
        // Each section's raw data: pointer at +20, size at +16; sections are numbered from 1 in
        // messages.
        if (const std::string p = outside(f, "section " + std::to_string(i + 1), f.u32(at + 20), f.u32(at + 16));
            !p.empty())
            return p;
    }
    return "";
}

}  // namespace

std::string peFileProblem(std::string_view bytes, const ModuleKind& kind)
{
    const FileBytes f(bytes, true);
    if (std::string p = dosProblem(f); !p.empty())
        return p;
    // Taken from the file as it stands; the next test checks its range before anything is read
    // there.
    const std::uint64_t pe = f.u32(kNewHeaderAt);
    // The 4-byte signature and the 20-byte file header are tested as one range.
    if (const std::string p = outside(f, "the PE signature and file header", pe, 4 + kFileHeader); !p.empty())
        return p;
    if (!f.startsWith(std::string_view("PE\0\0", 4), pe))
        return "it has no PE signature at byte " + std::to_string(pe) + " (a DOS program, not a Windows DLL)";
    const std::uint64_t header = pe + 4;
    if (const std::uint16_t machine = f.u16(header); machine != kind.machine)
        return "it is for " + describeMachine(ModuleFormat::Pe, machine) + ", this host runs on " +
               describeMachine(ModuleFormat::Pe, kind.machine);
    // Section count at +2, optional header size at +16 and characteristics at +18 of the file
    // header.
    const std::uint16_t sections = f.u16(header + 2), optionalSize = f.u16(header + 16);
    const std::uint16_t characteristics = f.u16(header + 18);
    if (!(characteristics & kExecutableImage))
        return "it is an object file, not a DLL";
    if (!(characteristics & kDll))
        return "it is a program (EXE), not a DLL";
    if (sections == 0)
        return "it has no sections";
    if (std::string p = optionalHeaderProblem(f, header + kFileHeader, optionalSize, kind); !p.empty())
        return p;
    // The section table starts right after the optional header at its declared size.
    return sectionsProblem(f, header + kFileHeader + optionalSize, sections);
}

}  // namespace sim
