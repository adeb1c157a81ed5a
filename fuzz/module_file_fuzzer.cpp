// Fuzz target: the check of a module file's bytes, as the ELF shared library this host
// loads and as Windows DLLs of both word sizes. It never reads outside the bytes (a read
// past them throws, which stops the run), answers with a short reason that quotes no
// input, and accepts only what starts with the format's signature and names the machine.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "sim/modules/module_file_bytes.h"
#include "sim/modules/module_file_check.h"
#include "sim/modules/module_system.h"

namespace {

void checkAs(std::string_view bytes, const sim::ModuleKind& kind)
{
    const std::string problem = sim::moduleFileProblem(bytes, kind);
    fuzz::checkMessage(problem);
    if (!problem.empty())
        return;
    const sim::module_file::FileBytes f(bytes, kind.littleEndian);
    if (kind.format == sim::ModuleFormat::Elf) {
        fuzz::check(f.startsWith("\x7f" "ELF") && f.u16(18) == kind.machine, "an ELF file of another kind accepted");
    } else {
        fuzz::check(f.startsWith("MZ") && f.u16(f.u32(0x3c) + 4) == kind.machine, "a DLL of another kind accepted");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkAs(bytes, sim::module_system::kind());
    checkAs(bytes, {sim::ModuleFormat::Pe, true, true, 0x8664});
    checkAs(bytes, {sim::ModuleFormat::Pe, false, true, 0x14c});
    return 0;
}
