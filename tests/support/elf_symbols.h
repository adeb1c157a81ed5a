// What a shared library exports, read from its file's dynamic symbol table (ELF only).
#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace testing_support {

// The names, as the linker sees them (mangled), of the symbols the library defines and
// lets other objects bind to: global or weak, of default or protected visibility.
// Throws std::runtime_error when the file is not a readable 64- or 32-bit ELF file.
std::set<std::string> exportedSymbols(const std::filesystem::path& library);

}  // namespace testing_support
