// The module file check over bytes: the built modules pass whole and are refused cut
// short at any length; damaged and foreign files are refused with the reason; the same
// for a Windows DLL made field by field, checked as the Windows host checks it.

#include <functional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "sim/modules/module_file_bytes.h"
#include "sim/modules/module_file_check.h"
#include "sim/modules/module_system.h"
#include "tests/sim/modules/module_bytes.h"
#include "tests/support/test_tree.h"

using module_bytes::put;

namespace {

const char* const kBuiltModules[] = {"Modules/Veskar.so", "Modules/QRM_Shade.so",
                                     "Modules/Plugin/VeskarPayloadRelease.so"};

// moduleFileProblem returns "" for an acceptable file, and otherwise a reason; the tests look for
// pieces of it.
std::string problem(std::string_view bytes, const sim::ModuleKind& kind)
{
    return sim::moduleFileProblem(bytes, kind);
}

// Where a built ELF64 module keeps what the damage below changes.
struct ElfPlaces {
    // These are ELF64 header offsets: e_phoff at 32, e_shoff at 40 and e_phnum at 56. Program
    // headers are 56 bytes each and section headers 64.
    explicit ElfPlaces(const std::string& bytes) : f(bytes, true)
    {
        phoff = f.field(32, 8);
        shoff = f.field(40, 8);
        for (unsigned i = 0; i < f.u16(56); ++i) {
            const std::uint32_t type = f.u32(phdr(i));
            // Type 1 is PT_LOAD. The first loadable segment whose index is above 0 is kept, so
            // damaging it leaves header 0 intact. If there is none, load stays 0.
            if (type == 1 && load == 0 && i > 0)
                load = i;
            // Type 2 is PT_DYNAMIC; if several exist, the last one found wins.
            if (type == 2)
                dynamic = i;
        }
        // The dynamic header's p_offset (at +8) locates the dynamic table. That table holds
        // 16-byte entries of tag and value and ends at tag 0. strtabEntry keeps the entry's own
        // offset, so its value at +8 can be overwritten.
        const std::uint64_t dynOffset = f.field(phdr(dynamic) + 8, 8);
        for (std::uint64_t at = dynOffset; f.field(at, 8) != 0; at += 16) {
            if (f.field(at, 8) == 5)  // DT_STRTAB
                strtabEntry = at;
        }
    }
    std::uint64_t phdr(unsigned i) const { return phoff + i * 56; }
    std::uint64_t shdr(unsigned i) const { return shoff + i * 64; }

    sim::module_file::FileBytes f;
    std::uint64_t phoff = 0, shoff = 0, strtabEntry = 0;
    unsigned load = 0, dynamic = 0;  // a loadable segment after the first, the dynamic one
};

}  // namespace

TEST(ModuleFileCheck, BuiltModulesPassWholeAndAreRefusedCutShortAtAnyLength)
{
    const sim::ModuleKind kind = sim::module_system::kind();
    for (const char* name : kBuiltModules) {
        const std::string file = module_bytes::read(testing_support::buildTree() / name);
        const std::string_view bytes = file;
        ASSERT_GT(bytes.size(), 4096u) << name;
        EXPECT_EQ(problem(bytes, kind), "") << name;
        EXPECT_EQ(problem(bytes.substr(0, 0), kind), "the file is empty") << name;
        // Every length for the smallest module, every 7th or 61st for the others; and the
        // edges of the headers' tables.
        const std::size_t stride = bytes.size() < 65536 ? 1 : bytes.size() < 200000 ? 7 : 61;
        for (std::size_t n = 1; n < bytes.size(); n += stride)
            ASSERT_NE(problem(bytes.substr(0, n), kind).find("cut short"), std::string::npos) << name << " at " << n;
        const ElfPlaces at(file);
        // These are exact edges. The first is the start of the program header table. The next two
        // are one byte inside and just past the end of the chosen loadable segment's header. Then
        // come the start of the section header table and one byte short of its first entry, and
        // finally one byte short of the whole file.
        for (const std::uint64_t n : {at.phoff, at.phdr(at.load) + 55, at.phdr(at.load) + 56, at.shoff,
                                      at.shoff + 63, std::uint64_t(bytes.size() - 1)})
            EXPECT_NE(problem(bytes.substr(0, n), kind).find("cut short"), std::string::npos) << name << " at " << n;
    }
}

TEST(ModuleFileCheck, DamagedOrForeignElfFilesAreRefusedWithTheReason)
{
    const sim::ModuleKind kind = sim::module_system::kind();
    if (!kind.wide || !kind.littleEndian)
        GTEST_SKIP() << "the damage below is placed by the ELF64 little-endian layout";
    const std::string whole = module_bytes::read(testing_support::buildTree() / "Modules/QRM_Shade.so");
    const ElfPlaces at(whole);
    // 40 and 62 are the ELF machine numbers for ARM and x86-64; the case takes whichever one the
    // host is not.
    const std::uint16_t otherMachine = kind.machine == 40 ? 62 : 40;
    // In the ELF header, bytes 4, 5 and 6 are class, byte order and version. Offset 16 is the file
    // type (2 program, 1 object file), and 52, 54, 58, 60 and 62 are the header, program-header
    // and section-header sizes, the section count and the name-table index. In a program header,
    // +8 is the file offset, +16 the address and +32 the size in the file. In a section header,
    // +32 is the size.
    const struct {
        const char* damage;
        std::function<void(std::string&)> change;
        std::string reason;
    } cases[] = {
        {"another machine", [&](std::string& b) { put(b, 18, 2, otherMachine); },
         "it is for " + sim::describeMachine(sim::ModuleFormat::Elf, otherMachine) + ", this host runs on"},
        {"32-bit", [](std::string& b) { b[4] = 1; }, "it is a 32-bit ELF file, this host loads 64-bit ones"},
        {"big-endian", [](std::string& b) { b[5] = 2; }, "it is big-endian"},
        {"unknown class", [](std::string& b) { b[4] = 7; }, "ELF class 7"},
        {"ELF version", [](std::string& b) { b[6] = 2; }, "ELF version is 2"},
        {"a program", [](std::string& b) { put(b, 16, 2, 2); }, "it is a program, not a shared library"},
        {"an object file", [](std::string& b) { put(b, 16, 2, 1); }, "it is an object file"},
        {"header size", [](std::string& b) { put(b, 52, 2, 60); }, "ELF header size is 60"},
        {"program header size", [](std::string& b) { put(b, 54, 2, 40); }, "program header size is 40"},
        {"no program headers", [](std::string& b) { put(b, 56, 2, 0); }, "no program headers"},
        {"program headers far away", [](std::string& b) { put(b, 32, 8, 1ull << 40); }, "the program header table"},
        {"a segment past the end", [&](std::string& b) { put(b, at.phdr(at.load) + 32, 8, whole.size()); },
         "segment " + std::to_string(at.load) + " (LOAD) (bytes"},
        {"a segment wrapping round", [&](std::string& b) { put(b, at.phdr(at.load) + 8, 8, ~0ull - 8); },
         "segment " + std::to_string(at.load) + " (LOAD) (at byte"},
        {"no dynamic section", [&](std::string& b) { put(b, at.phdr(at.dynamic), 4, 0); }, "no dynamic section"},
        {"the dynamic section outside the image", [&](std::string& b) { put(b, at.phdr(at.dynamic) + 16, 8, 1ull << 40); },
         "segment " + std::to_string(at.dynamic) + " (DYNAMIC) lies outside the loadable segments"},
        {"no end to the dynamic section", [&](std::string& b) { put(b, at.phdr(at.dynamic) + 32, 8, 16); },
         "dynamic section has no end marker"},
        {"a dynamic address outside", [&](std::string& b) { put(b, at.strtabEntry + 8, 8, 1ull << 40); },
         "(tag 5) points outside the loadable segments"},
        {"section header size", [](std::string& b) { put(b, 58, 2, 40); }, "section header size is 40"},
        {"section headers far away", [](std::string& b) { put(b, 40, 8, 1ull << 40); }, "the section header table"},
        {"too many sections", [](std::string& b) { put(b, 60, 2, 0xfe00); }, "the section header table"},
        {"a section past the end", [&](std::string& b) { put(b, at.shdr(3) + 32, 8, whole.size()); }, "section 3 ("},
        {"no such name table", [](std::string& b) { put(b, 62, 2, 0xfe00); }, "section name table is section 65024"},
        {"a name table of the wrong type", [](std::string& b) { put(b, 62, 2, 1); }, "(section 1) is not a string table"},
        {"sections counted, none there", [](std::string& b) { put(b, 40, 8, 0); }, "but has no section header table"},
        {"a Windows DLL", [](std::string& b) { b = module_bytes::craftedDll(true, 0x8664); },
         "it is a Windows (PE) library, not an ELF file"},
        {"a text", [](std::string& b) { b = "#!/bin/sh\necho hello\n"; }, "it is not an ELF file"},
        {"the ELF signature cut short", [](std::string& b) { b = "\x7f" "EL"; }, "ends inside the ELF signature"},
    };
    // Each case damages a fresh copy of the intact module, so exactly one field differs from a
    // file that passes.
    for (const auto& c : cases) {
        std::string bytes = whole;
        c.change(bytes);
        EXPECT_NE(problem(bytes, kind).find(c.reason), std::string::npos) << c.damage << ": " << problem(bytes, kind);
    }
}

TEST(ModuleFileCheck, AProgramIsNoLibrary)
{
    // This test program: a position-independent executable (or a fixed one), which the
    // system's loader would refuse or mistake.
    const std::string self = module_bytes::read("/proc/self/exe");
    // Whatever the test program's build, the check must call it a program, not a library.
    EXPECT_NE(problem(self, sim::module_system::kind()).find("it is a program"), std::string::npos)
        << problem(self, sim::module_system::kind());
}

TEST(ModuleFileCheck, WindowsDllsAreCheckedAsTheWindowsHostChecksThem)
{
    using L = module_bytes::PeLayout;
    for (const bool wide : {true, false}) {
        // The kind is set by hand as the Windows host's: PE format, the word size under test, and
        // PE machine 0x8664 for 64-bit or 0x14c for 32-bit.
        const sim::ModuleKind kind{sim::ModuleFormat::Pe, wide, true, std::uint16_t(wide ? 0x8664 : 0x14c)};
        const std::string whole = module_bytes::craftedDll(wide, kind.machine);
        const std::string_view prefix = whole;
        const L l = module_bytes::peLayout(wide);
        ASSERT_EQ(problem(whole, kind), "") << wide;
        // The crafted DLL is only 1024 bytes, so every prefix length is tried.
        for (std::size_t n = 1; n < whole.size(); ++n)
            ASSERT_NE(problem(prefix.substr(0, n), kind).find("cut short"), std::string::npos) << n;
        const struct {
            const char* damage;
            std::function<void(std::string&)> change;
            std::string reason;
        } cases[] = {
            {"another machine", [](std::string& b) { put(b, L::kFileHeader, 2, 0xAA64); }, "it is for ARM64"},
            {"the other word size", [&](std::string& b) { b = module_bytes::craftedDll(!wide, kind.machine); },
             wide ? "it is a 32-bit (PE32) library" : "it is a 64-bit (PE32+) library"},
            {"a program", [](std::string& b) { put(b, L::kCharacteristics, 2, 0x0022); }, "a program (EXE), not a DLL"},
            {"an object file", [](std::string& b) { put(b, L::kCharacteristics, 2, 0); }, "an object file"},
            {"no sections", [](std::string& b) { put(b, L::kFileHeader + 2, 2, 0); }, "it has no sections"},
            {"PE header far away", [](std::string& b) { put(b, 0x3c, 4, 0xfffffff0); }, "the PE signature and file header"},
            {"a DOS program", [](std::string& b) { b[L::kPe] = 'N'; }, "no PE signature at byte 64"},
            {"unknown magic", [](std::string& b) { put(b, L::kOptional, 2, 0x107); }, "neither PE32 nor PE32+"},
            {"a short optional header", [](std::string& b) { put(b, L::kFileHeader + 16, 2, 90); },
             "shorter than its fixed part"},
            {"too many directories", [&](std::string& b) { put(b, l.directories - 4, 4, 17); }, "17 data directories"},
            {"headers past the end", [](std::string& b) { put(b, L::kOptional + 60, 4, L::kSize + 1); }, "the headers ("},
            {"section data past the end", [&](std::string& b) { put(b, l.sections + 20, 4, L::kRaw + 1); },
             "section 1 (bytes 513 to 1024)"},
            {"a signature past the end",
             [&](std::string& b) {
                 // Data directory 4 is the attached signature. Each entry is 8 bytes, address then
                 // size, and this address is a file offset. Starting at 0x300 = 768 with 0x200 =
                 // 512 bytes, it runs to byte 1279, past the 1024-byte file.
                 put(b, l.directories + 4 * 8, 4, 0x300);
                 put(b, l.directories + 4 * 8 + 4, 4, 0x200);
             },
             "the attached signature (bytes 768 to 1279)"},
            {"an ELF file", [](std::string& b) { b = "\x7f" "ELF" + std::string(60, '\0'); }, "an ELF (Linux) library"},
            {"a text", [](std::string& b) { b = "MZ is where it starts"; }, "the DOS header"},
        };
        // Each case starts again from the intact crafted DLL.
        for (const auto& c : cases) {
            std::string bytes = whole;
            c.change(bytes);
            EXPECT_NE(problem(bytes, kind).find(c.reason), std::string::npos)
                << c.damage << " (wide " << wide << "): " << problem(bytes, kind);
        }
    }
}
