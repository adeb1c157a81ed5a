// Fuzz target: the plug-in list reader, alone: nothing here loads a module. Any text is
// read or refused with an InputError naming a line; a list that was read names each
// plug-in once, by a name that stays below Modules/Plugin/, with its line.

#include <cstddef>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>

#include "fuzz/fuzz_check.h"
#include "sim/base/errors.h"
#include "sim/base/safe_name.h"
#include "sim/base/text_parse.h"
#include "sim/modules/plugins.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<sim::PluginListEntry> entries;
    try {
        entries = sim::readPluginList(in, "Plugins.cfg");
    } catch (const sim::InputError& e) {
        fuzz::check(e.line() > 0, "an error without its line");
        fuzz::checkMessage(e.problem());
        return 0;
    }
    fuzz::check(entries.size() <= sim::kMaxPlugins, "more plug-ins than a list may name");
    std::set<std::string> paths;
    int previous = 0;
    for (const sim::PluginListEntry& e : entries) {
        fuzz::check(e.line > previous, "entries out of the list's order");
        previous = e.line;
        fuzz::check(!e.name.empty() && e.name == sim::trim(e.name), "a name empty or with blanks around it");
        fuzz::check(e.name.find(';') == std::string::npos, "a comment taken into a name");
        const auto path = sim::relativeName(e.name);
        fuzz::check(path.has_value(), "a name that is no relative path");
        for (const auto& part : *path)
            fuzz::check(part != "..", "a name climbing out of Modules/Plugin/");
        fuzz::check(paths.insert(path->lexically_normal().generic_string()).second, "one path listed twice");
    }
    return 0;
}
