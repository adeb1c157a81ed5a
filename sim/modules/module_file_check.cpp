/*
 * Ties the format checks together. checkModuleFile reads the whole file into memory with a size
 * bound and passes its bytes to moduleFileProblem. That function rejects an empty file and hands
 * the bytes to the ELF or the PE check according to the kind's format. A non-empty problem becomes
 * an InputError that names the expected kind through describe. The machine tables turn ELF and PE
 * machine codes into names for these messages, falling back to the number for codes they lack.
 */
#include "sim/modules/module_file_check.h"

#include <array>
#include <fstream>
#include <utility>

#include "sim/base/errors.h"
#include "sim/base/input_file.h"

namespace sim {

namespace {

std::string machineName(ModuleFormat format, std::uint16_t machine)
{
    static constexpr std::array<std::pair<std::uint16_t, const char*>, 10> elf{{
        {3, "x86"}, {8, "MIPS"}, {20, "PowerPC"}, {21, "PowerPC64"}, {22, "S/390"}, {40, "ARM"}, {62, "x86-64"},
        {183, "AArch64"}, {243, "RISC-V"}, {258, "LoongArch"},
    }};
    static constexpr std::array<std::pair<std::uint16_t, const char*>, 5> pe{{
        {0x14c, "x86"}, {0x8664, "x86-64"}, {0xAA64, "ARM64"}, {0x1c4, "ARM Thumb-2"}, {0x200, "Itanium"},
    }};
    const auto find = [&](const auto& table) -> std::string {
        for (const auto& [code, name] : table) {
            if (code == machine)
                return name;
        }
        // An unknown code keeps its number, e.g. ELF code 7, absent from the table, gives "machine
        // 7".
        return "machine " + std::to_string(machine);
    };
    // Any format other than Elf is looked up in the PE table.
    return format == ModuleFormat::Elf ? find(elf) : find(pe);
}

// The file's bytes, at most kMaxInputFileSize of them (the file may grow after its size
// was checked).
std::string readBytes(const std::filesystem::path& file)
{
    std::ifstream in = openInputFile(file, "module");
    std::string bytes;
    std::array<char, 1 << 16> chunk{};
    // The loop also runs for a last, short chunk: read fails at end of file, but gcount still
    // holds the bytes it got, so they are appended before the loop ends.
    while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
        bytes.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
        // Testing after each append stops the read at most one chunk past the limit, so a file
        // that keeps growing while it is read cannot grow the buffer without bound.
        if (bytes.size() > kMaxInputFileSize)
            throw InputError(file, "cannot read the module: it is longer than the limit of 64 MiB");
    }
    // Only bad() is a failure here; the eof and fail bits are how the loop normally ends.
    if (in.bad())
        throw InputError(file, "cannot read the module: read error");
    return bytes;
}

}  // namespace

std::string describe(const ModuleKind& kind)
{
    const std::string machine = machineName(kind.format, kind.machine);
    if (kind.format == ModuleFormat::Pe)
        return std::string(kind.wide ? "64-bit (PE32+)" : "32-bit (PE32)") + " Windows DLL for " + machine;
    return std::string(kind.wide ? "64-bit " : "32-bit ") + (kind.littleEndian ? "little-endian" : "big-endian") +
           " ELF shared library for " + machine;
}

std::string describeMachine(ModuleFormat format, std::uint16_t machine)
{
    return machineName(format, machine);
}

std::string moduleFileProblem(std::string_view bytes, const ModuleKind& kind)
{
    if (bytes.empty())
        return "the file is empty";
    return kind.format == ModuleFormat::Elf ? elfFileProblem(bytes, kind) : peFileProblem(bytes, kind);
}

void checkModuleFile(const std::filesystem::path& file, const ModuleKind& kind)
{
    const std::string problem = guardedRead(file, "module", [&] { return moduleFileProblem(readBytes(file), kind); });
    if (!problem.empty())
        throw InputError(file, "cannot load module: not a " + describe(kind) + ": " + problem);
}

}  // namespace sim
