// Checking a module file before it is handed to the system's loader: it must be a whole
// shared library of the kind the host's platform loads, its headers and every range they
// name inside the file. The loader maps a library's segments as the headers say; a range
// past the end of a cut-short file is then a page the system cannot fill, and touching it
// stops the program with a signal (SIGBUS) rather than an error. The checks work on the
// file's bytes alone, for either kind (ELF or PE), so that they are testable anywhere; the
// platform's loader part (module_system.h) tells which kind this host loads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace sim {

enum class ModuleFormat { Elf, Pe };

// A kind of shared library: its format, word size (ELF class 64 or PE32+, else ELF
// class 32 or PE32), byte order (ELF's data encoding; PE is always little-endian) and
// machine (ELF e_machine, PE Machine).
struct ModuleKind {
    ModuleFormat format = ModuleFormat::Elf;
    bool wide = true;
    bool littleEndian = true;
    std::uint16_t machine = 0;
};

// The kind for messages, e.g. "64-bit little-endian ELF shared library for x86-64".
std::string describe(const ModuleKind& kind);
// A machine code of the format by name ("ARM", "x86-64"), else "machine N".
std::string describeMachine(ModuleFormat format, std::uint16_t machine);

// Why `bytes`, a whole file, is not a complete shared library of `kind`; "" when it is.
std::string moduleFileProblem(std::string_view bytes, const ModuleKind& kind);
std::string elfFileProblem(std::string_view bytes, const ModuleKind& kind);
std::string peFileProblem(std::string_view bytes, const ModuleKind& kind);

// Reads `file` with the host's bounded readers (a regular file of at most 64 MiB) and
// checks it. Throws InputError naming the file and the reason when it cannot be read or
// is not a complete shared library of `kind` ("cannot load module: not a <kind>: <why>").
void checkModuleFile(const std::filesystem::path& file, const ModuleKind& kind);

}  // namespace sim
