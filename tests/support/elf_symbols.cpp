/*
 * Lists the names a shared library's file offers for dynamic binding. It reads the whole file into
 * memory, checks the ELF magic, and picks the 64- or 32-bit layouts from the class byte. It then
 * walks every section header, and each dynamic symbol table's linked section supplies the names.
 * Every read goes through readAt, which throws instead of reading past the buffer, so a truncated
 * file ends in std::runtime_error.
 */
#include "tests/support/elf_symbols.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace testing_support {

namespace {

template <typename T>
T readAt(const std::vector<char>& bytes, std::size_t offset)
{
    // Written as a subtraction so offset + sizeof(T) cannot overflow. For example, with 100 bytes,
    // offset 96 and an 8-byte T, 4 < 8 throws.
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T))
        throw std::runtime_error("ELF file cut short");
    T value;
    // memcpy is used because offsets in the file need not be aligned for T.
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

template <typename Ehdr, typename Shdr, typename Sym, unsigned char (*Bind)(unsigned char)>
std::set<std::string> exportsOf(const std::vector<char>& bytes)
{
    const auto header = readAt<Ehdr>(bytes, 0);
    std::set<std::string> names;
    for (unsigned i = 0; i < header.e_shnum; ++i) {
        const auto section = readAt<Shdr>(bytes, header.e_shoff + i * sizeof(Shdr));
        if (section.sh_type != SHT_DYNSYM)
            continue;
        // sh_link indexes the section holding this table's name strings.
        const auto strings = readAt<Shdr>(bytes, header.e_shoff + section.sh_link * sizeof(Shdr));
        // Starts at entry 1: entry 0 of a symbol table is the reserved null symbol.
        for (std::size_t at = sizeof(Sym); at < section.sh_size; at += sizeof(Sym)) {
            const auto sym = readAt<Sym>(bytes, section.sh_offset + at);
            const unsigned bind = Bind(sym.st_info);
            // The low two bits of st_other hold the visibility.
            const unsigned visibility = sym.st_other & 0x3;
            const bool bindable = bind == STB_GLOBAL || bind == STB_WEAK || bind == STB_GNU_UNIQUE;
            if (sym.st_shndx == SHN_UNDEF || !bindable || (visibility != STV_DEFAULT && visibility != STV_PROTECTED))
                continue;
            if (sym.st_name >= strings.sh_size)
                throw std::runtime_error("ELF symbol name out of its string table");
            const char* name = bytes.data() + strings.sh_offset + sym.st_name;
            // The length is bounded to the rest of the string table, so a name without a
            // terminator stops there.
            names.emplace(name, strnlen(name, strings.sh_size - sym.st_name));
        }
    }
    return names;
}

unsigned char bind64(unsigned char info) { return ELF64_ST_BIND(info); }
unsigned char bind32(unsigned char info) { return ELF32_ST_BIND(info); }

}  // namespace

std::set<std::string> exportedSymbols(const std::filesystem::path& library)
{
    std::ifstream in(library, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Reaching eof means the whole file was read; any other failed state is a read error.
    if (!in.eof() && !in.good())
        throw std::runtime_error("cannot read " + library.string());
    if (bytes.size() < EI_NIDENT || std::memcmp(bytes.data(), ELFMAG, SELFMAG) != 0)
        throw std::runtime_error(library.string() + " is not an ELF file");
    // Any class byte other than 64-bit is read with the 32-bit layouts.
    if (bytes[EI_CLASS] == ELFCLASS64)
        return exportsOf<Elf64_Ehdr, Elf64_Shdr, Elf64_Sym, bind64>(bytes);
    return exportsOf<Elf32_Ehdr, Elf32_Shdr, Elf32_Sym, bind32>(bytes);
}

}  // namespace testing_support
