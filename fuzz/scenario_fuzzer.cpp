// Fuzz target: the scenario reader. Any text is either read or refused with an
// InputError; a scenario that was read, once written, reads back, with the same typed
// actions, and writes the same text again.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "sim/base/errors.h"
#include "sim/scenario/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    sim::Scenario scenario;
    try {
        scenario = sim::parseScenario(text, "fuzz.scn");
    } catch (const sim::InputError&) {
        return 0;
    }
    const std::string written = sim::formatScenario(scenario);
    sim::Scenario back;
    try {
        back = sim::parseScenario(written, "written.scn");
    } catch (const sim::InputError& e) {
        fuzz::fail(std::string("a written scenario does not read back: ") + e.what() + "\n" + written);
    }
    const std::string again = sim::formatScenario(back);
    if (again != written)
        fuzz::fail("a written scenario reads back different:\n" + written + "----\n" + again);
    // Its actions read back as the same typed values (their lines may differ).
    if (back.actions.size() != scenario.actions.size())
        fuzz::fail("a written scenario reads back with another number of actions:\n" + written);
    for (std::size_t i = 0; i < scenario.actions.size(); ++i) {
        const sim::ScenarioAction& a = scenario.actions[i];
        const sim::ScenarioAction& b = back.actions[i];
        if (!(a.time == b.time && a.action == b.action && a.asWritten == b.asWritten))
            fuzz::fail("a written action reads back as another:\n" + written);
    }
    return 0;
}
