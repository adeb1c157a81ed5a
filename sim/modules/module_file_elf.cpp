// The check of an ELF shared library (Linux and other POSIX systems): identification,
// header, program headers and the file ranges of their segments (every segment the loader
// reads inside the loaded ones), the dynamic section (ended, and pointing into the loaded
// segments), and the section headers with their ranges and the section name table.
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "sim/modules/module_file_bytes.h"
#include "sim/modules/module_file_check.h"

namespace sim {

namespace {

using module_file::FileBytes;
using module_file::outside;

// Sizes and field offsets of one ELF class (32 or 64 bits).
struct Layout {
    // Fields and reads are this many bytes wide (4 or 8), so every address, offset and size below
    // is read through word().
    unsigned word;                                               // address and offset width
    unsigned ehsize, phentsize, shentsize, dynsize;              // record sizes
    unsigned phoff, shoff, ehsizeAt, phentsizeAt, phnumAt, shentsizeAt, shnumAt, shstrndxAt;  // header
    unsigned pType, pOffset, pVaddr, pFilesz, pMemsz;           // program header
    unsigned shType, shOffset, shSize, shLink;                   // section header
};
// ELF32 values in field order: 4-byte words, a 52-byte header, 32-byte program headers, 40-byte
// section headers and 8-byte dynamic entries, with e_phoff at 28 and e_shoff at 32.
constexpr Layout kElf32{4, 52, 32, 40, 8, 28, 32, 40, 42, 44, 46, 48, 50, 0, 4, 8, 16, 20, 4, 16, 20, 24};
// ELF64: 8-byte words, a 64-byte header, 56-byte program headers, 64-byte section headers and
// 16-byte dynamic entries; p_offset is at 8 because p_flags follows p_type in this class.
constexpr Layout kElf64{8, 64, 56, 64, 16, 32, 40, 52, 54, 56, 58, 60, 62, 0, 8, 16, 32, 40, 4, 24, 32, 40};

constexpr std::uint32_t kLoad = 1, kDynamic = 2;                    // segment types
constexpr std::uint32_t kNoBits = 8, kStringTable = 3;              // section types
// 0xffff marks a value too large for its 16-bit field: the program header count (the real one is
// then kept elsewhere) or the section name table index.
constexpr std::uint16_t kSharedObject = 3, kExtendedIndex = 0xffff;

// Dynamic entries whose value is an address in the loaded image.
constexpr std::uint64_t kAddressTags[] = {
    3,          // DT_PLTGOT
    4,          // DT_HASH
    5,          // DT_STRTAB
    6,          // DT_SYMTAB
    7,          // DT_RELA
    12,         // DT_INIT
    13,         // DT_FINI
    17,         // DT_REL
    23,         // DT_JMPREL
    25,         // DT_INIT_ARRAY
    26,         // DT_FINI_ARRAY
    0x6ffffef5, // DT_GNU_HASH
    0x6ffffff0, // DT_VERSYM
    0x6ffffffc, // DT_VERDEF
    0x6ffffffe, // DT_VERNEED
};
constexpr std::uint64_t kFlags1 = 0x6ffffffb, kPie = 0x08000000;  // DT_FLAGS_1, DF_1_PIE

struct Range {
    std::uint64_t start, length;
    bool contains(std::uint64_t at, std::uint64_t n) const
    {
        // Tests that [at, at + n) lies in [start, start + length) with subtractions only, so no
        // sum can wrap. E.g. start 0x1000, length 0x2000, at 0x2800, n 0x900: the offset is
        // 0x1800, only 0x800 bytes are left, so the result is false.
        return at >= start && at - start <= length && n <= length - (at - start);
    }
};

// Runs the checks on one file in a fixed order. Each step uses what the earlier ones stored (the
// program header offset and count, the loadable ranges, the dynamic segment), so the steps must
// not be reordered.
class ElfCheck {
public:
    ElfCheck(std::string_view bytes, const ModuleKind& kind)
        : f_(bytes, kind.littleEndian), l_(kind.wide ? kElf64 : kElf32), kind_(kind)
    {
    }

    std::string problem()
    {
        // Stops at the first step that reports a problem; later steps assume the earlier ones
        // passed, e.g. dynamic reads entries only after segments has found their file range inside
        // the file.
        for (auto step :
             {&ElfCheck::header, &ElfCheck::segments, &ElfCheck::inImage, &ElfCheck::dynamic, &ElfCheck::sections}) {
            if (std::string p = (this->*step)(); !p.empty())
                return p;
        }
        return "";
    }

private:
    std::uint64_t word(std::uint64_t at) const { return f_.field(at, l_.word); }
    // phoff_ comes from the file as it stands; segments tests the whole table's range before phdr
    // is used to read any entry.
    std::uint64_t phdr(unsigned i) const { return phoff_ + std::uint64_t(i) * l_.phentsize; }
    std::uint64_t shdr(std::uint64_t i) const { return shoff_ + i * l_.shentsize; }

    std::string header()
    {
        // Checking that the whole header lies in the file first keeps every fixed-offset read in
        // this step inside it.
        if (const std::string p = outside(f_, "the ELF header", 0, l_.ehsize); !p.empty())
            return p;
        // e_type at 16; 3 is a shared object, and types 1, 2 and 4 get a named message.
        if (const std::uint16_t type = f_.u16(16); type != kSharedObject) {
            // An empty string marks a type with no name here and selects the numeric message.
            const char* what = type == 1 ? "an object file" : type == 2 ? "a program" : type == 4 ? "a core dump" : "";
            return *what ? std::string("it is ") + what + ", not a shared library"
                         : "it is not a shared library (ELF type " + std::to_string(type) + ")";
        }
        // e_machine at 18 must equal the host's machine code exactly.
        if (const std::uint16_t machine = f_.u16(18); machine != kind_.machine)
            return "it is for " + describeMachine(ModuleFormat::Elf, machine) + ", this host runs on " +
                   describeMachine(ModuleFormat::Elf, kind_.machine);
        if (f_.u32(20) != 1)
            return "its ELF version is " + std::to_string(f_.u32(20)) + ", not 1";
        if (f_.u16(l_.ehsizeAt) != l_.ehsize)
            return "its ELF header size is " + std::to_string(f_.u16(l_.ehsizeAt)) + ", not " + std::to_string(l_.ehsize);
        // Kept for the later steps; their ranges are only tested there.
        phoff_ = word(l_.phoff);
        phnum_ = f_.u16(l_.phnumAt);
        shoff_ = word(l_.shoff);
        return "";
    }

    std::string segments()
    {
        // phdr() steps by the class's fixed size, so a file with any other entry size would be
        // read wrongly.
        if (f_.u16(l_.phentsizeAt) != l_.phentsize)
            return "its program header size is " + std::to_string(f_.u16(l_.phentsizeAt)) + ", not " +
                   std::to_string(l_.phentsize);
        // 0xffff means the real count lies in section header 0, which this check does not follow.
        if (phnum_ == 0 || phnum_ == kExtendedIndex)
            return phnum_ == 0 ? "it has no program headers" : "it has too many program headers";
        // A 16-bit count times 56 at most cannot overflow.
        if (const std::string p = outside(f_, "the program header table", phoff_, std::uint64_t(phnum_) * l_.phentsize);
            !p.empty())
            return p;
        for (unsigned i = 0; i < phnum_; ++i) {
            const std::uint32_t type = f_.u32(phdr(i) + l_.pType);
            const std::uint64_t offset = word(phdr(i) + l_.pOffset), vaddr = word(phdr(i) + l_.pVaddr);
            const std::uint64_t filesz = word(phdr(i) + l_.pFilesz), memsz = word(phdr(i) + l_.pMemsz);
            const std::string name = "segment " + std::to_string(i) +
                                     (type == kLoad ? " (LOAD)" : type == kDynamic ? " (DYNAMIC)" : "");
            // The file bytes of every segment, not only the loadable ones, must lie inside the
            // file.
            if (const std::string p = outside(f_, name, offset, filesz); !p.empty())
                return p;
            if (type == kLoad && filesz > memsz)
                return name + " is larger in the file than in memory";
            // Ensures vaddr + memsz, the end of the loaded range, fits in 64 bits.
            if (type == kLoad && memsz > std::numeric_limits<std::uint64_t>::max() - vaddr)
                return name + " wraps around the address space";
            // Loadable segments form the image. Any other segment with file bytes is kept with its
            // memory range so that inImage can require it inside one of them.
            if (type == kLoad)
                loads_.push_back({vaddr, memsz});
            else if (filesz != 0)
                mapped_.push_back({name, {vaddr, filesz}});
            // A dynamic segment with no file bytes leaves dynamic_.length at 0, so it counts as
            // absent both here and in the test at the end of this step.
            if (type == kDynamic && dynamic_.length != 0)
                return "it has two dynamic segments";
            if (type == kDynamic) {
                // Its file range is kept, not its address, because dynamic reads the entries from
                // the file's bytes.
                dynamic_ = {offset, filesz};
            }
        }
        if (loads_.empty())
            return "it has no loadable segment";
        if (dynamic_.length == 0)
            return "it has no dynamic section, so it is no shared library";
        return "";
    }

    // True only when a single loadable range holds the whole range; a range spanning two adjacent
    // segments counts as outside.
    bool loaded(std::uint64_t address, std::uint64_t length) const
    {
        for (const Range& r : loads_) {
            if (r.contains(address, length))
                return true;
        }
        return false;
    }

    // The loader reads the other segments (dynamic section, notes, program headers, the
    // thread-local image) from the loaded image, not from the file.
    std::string inImage()
    {
        for (const auto& [name, range] : mapped_) {
            if (!loaded(range.start, range.length))
                return name + " lies outside the loadable segments";
        }
        return "";
    }

    std::string dynamic()
    {
        // A trailing partial entry is ignored: e.g. 40 bytes with 16-byte entries gives 2 entries.
        const std::uint64_t count = dynamic_.length / l_.dynsize;
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint64_t at = dynamic_.start + i * l_.dynsize;
            const std::uint64_t tag = word(at), value = word(at + l_.word);
            // Tag 0 ends the section; entries after it are not read.
            if (tag == 0)
                return "";
            // A position-independent executable also has type 3, so only this flag tells it apart
            // from a library.
            if (tag == kFlags1 && (value & kPie))
                return "it is a program (a position-independent executable), not a shared library";
            for (const std::uint64_t address : kAddressTags) {
                // Only the first byte of the address is tested, e.g. a string table at 0x3000
                // passes when any loadable segment covers 0x3000.
                if (tag == address && !loaded(value, 1))
                    return "dynamic entry " + std::to_string(i) + " (tag " + std::to_string(tag) +
                           ") points outside the loadable segments";
            }
        }
        // Reached when none of the count entries has tag 0.
        return "its dynamic section has no end marker";
    }

    std::string sections()
    {
        const std::uint16_t shnum = f_.u16(l_.shnumAt);
        // With no table, a count of 0 is a file without section headers, which is accepted.
        if (shoff_ == 0)
            return shnum == 0 ? "" : "it counts " + std::to_string(shnum) + " sections but has no section header table";
        if (f_.u16(l_.shentsizeAt) != l_.shentsize)
            return "its section header size is " + std::to_string(f_.u16(l_.shentsizeAt)) + ", not " +
                   std::to_string(l_.shentsize);
        // Only header 0 is tested at first, because the real count may be stored in it.
        if (const std::string p = outside(f_, "the section header table", shoff_, l_.shentsize); !p.empty())
            return p;
        // With 0xff00 sections or more the count is the first section header's size.
        const std::uint64_t count = shnum != 0 ? shnum : word(shdr(0) + l_.shSize);
        // Counts above this would overflow the multiplication; they are passed on as the largest
        // length, so outside reports the overflowing form.
        const std::uint64_t most = std::numeric_limits<std::uint64_t>::max() / l_.shentsize;
        if (const std::string p = outside(f_, "the section header table", shoff_,
                                          count > most ? std::numeric_limits<std::uint64_t>::max() : count * l_.shentsize);
            !p.empty())
            return p;
        // Entry 0 is skipped: it holds only the extended count and name table index, not a
        // section.
        for (std::uint64_t i = 1; i < count; ++i) {
            // Sections that take no file bytes have offsets and sizes that describe no bytes in
            // the file, so their ranges are not tested.
            if (f_.u32(shdr(i) + l_.shType) == kNoBits)
                continue;
            if (const std::string p = outside(f_, "section " + std::to_string(i), word(shdr(i) + l_.shOffset),
                                              word(shdr(i) + l_.shSize));
                !p.empty())
                return p;
        }
        // e_shstrndx; 0xffff moves the real index into section 0's sh_link.
        std::uint64_t names = f_.u16(l_.shstrndxAt);
        if (names == kExtendedIndex)
            names = f_.u32(shdr(0) + l_.shLink);
        // 0 means the file has no section name table, which is accepted.
        if (names == 0)
            return "";
        if (names >= count)
            return "its section name table is section " + std::to_string(names) + " of " + std::to_string(count);
        if (f_.u32(shdr(names) + l_.shType) != kStringTable)
            return "its section name table (section " + std::to_string(names) + ") is not a string table";
        return "";
    }

    FileBytes f_;
    Layout l_;
    ModuleKind kind_;
    // Stored by header and read by the later steps.
    std::uint64_t phoff_ = 0, shoff_ = 0;
    unsigned phnum_ = 0;
    std::vector<Range> loads_;                               // memory ranges
    std::vector<std::pair<std::string, Range>> mapped_;      // other segments' memory ranges
    // The file range of the dynamic segment; a length of 0 means no dynamic segment was found.
    Range dynamic_{0, 0};                                    // file range
};

// The identification's problem: signature, class, byte order and version.
std::string identProblem(std::string_view bytes, const ModuleKind& kind)
{
    // The length is given explicitly so the view holds all 4 signature bytes.
    const std::string_view magic("\x7f" "ELF", 4);
    // A file shorter than 4 bytes that matches the signature so far, e.g. the 2 bytes 0x7f 'E', is
    // called cut short rather than foreign.
    if (bytes.size() < magic.size() && magic.substr(0, bytes.size()) == bytes)
        return "the file is cut short: it ends inside the ELF signature";
    if (bytes.substr(0, magic.size()) != magic)
        return bytes.substr(0, 2) == "MZ" ? "it is a Windows (PE) library, not an ELF file"
                                          : "it is not an ELF file (its first bytes are not the ELF signature)";
    // The identification is the first 16 bytes; class, encoding and version are read from inside
    // it.
    if (const std::string p = outside(FileBytes(bytes, true), "the ELF identification", 0, 16); !p.empty())
        return p;
    // By the ELF standard, class 1 is 32-bit and 2 is 64-bit; encoding 1 is little-endian and 2 is
    // big-endian.
    const auto elfClass = static_cast<unsigned char>(bytes[4]), data = static_cast<unsigned char>(bytes[5]);
    if (elfClass != 1 && elfClass != 2)
        return "its ELF class " + std::to_string(elfClass) + " is neither 32 nor 64 bits";
    if ((elfClass == 2) != kind.wide)
        return std::string("it is a ") + (elfClass == 2 ? "64" : "32") + "-bit ELF file, this host loads " +
               (kind.wide ? "64" : "32") + "-bit ones";
    if (data != 1 && data != 2)
        return "its ELF data encoding " + std::to_string(data) + " is neither little- nor big-endian";
    if ((data == 1) != kind.littleEndian)
        return std::string("it is ") + (data == 1 ? "little" : "big") + "-endian, this host loads " +
               (kind.littleEndian ? "little" : "big") + "-endian files";
    if (bytes[6] != 1)
        return "its ELF version is " + std::to_string(static_cast<unsigned char>(bytes[6])) + ", not 1";
    return "";
}

}  // namespace

std::string elfFileProblem(std::string_view bytes, const ModuleKind& kind)
{
    // ElfCheck picks its layout and byte order from kind rather than from the file, which is only
    // right once the identification matches kind.
    if (std::string p = identProblem(bytes, kind); !p.empty())
        return p;
    return ElfCheck(bytes, kind).problem();
}

}  // namespace sim
