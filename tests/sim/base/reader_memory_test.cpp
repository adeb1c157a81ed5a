// Each reader's memory in proportion to its file: the highest mark of the heap while a
// reader reads a file of its shortest lines, repeated, stays within
// kReaderMemoryMultiple times the file's size (plus a small constant); what it returns is
// part of that. The files are a few MiB: the bound is a multiple, so a
// larger file shows nothing more.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "sim/base/input_file.h"
#include "sim/records/class_config.h"
#include "sim/modules/plugins.h"
#include "sim/scenario/scenario.h"
#include "sim/visuals/mesh_file.h"
#include "tests/sim/base/heap_meter.h"
#include "tests/support/test_tree.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kFileSize = 1u << 20;  // [bytes] of each generated file, about
constexpr std::size_t kConstant = 256u << 10;  // [bytes] beyond the multiple: the reader's own buffers

// A short key for `n`, of digits alone (so that it is none the reader knows): "0", "1",
// ... "10", "11"...
std::string shortName(std::size_t n)
{
    std::string s;
    do {
        s.insert(s.begin(), static_cast<char>('0' + n % 10));
        n /= 10;
    } while (n > 0);
    return s;
}

// `line(i)` for i = 0, 1, ... while the text stays within `size` bytes.
std::string repeated(std::size_t size, const std::function<std::string(std::size_t)>& line)
{
    std::string text;
    for (std::size_t i = 0;; ++i) {
        const std::string next = line(i);
        if (text.size() + next.size() > size)
            return text;
        text += next;
    }
}

const char* const kShips =
    "BEGIN_SHIPS\nA:Payload\nSTATUS Orbiting Earth\nRPOS 6771000 0 0\nRVEL 0 7670 0\nEND\nEND_SHIPS\n";

std::string scenarioOf(const std::string& actionLine)
{
    return std::string(kShips) + "BEGIN_ACTIONS\n" +
           repeated(kFileSize, [&](std::size_t) { return actionLine; }) + "END_ACTIONS\n";
}

// A mesh of groups of 65536 vertices "0 0 0", the most a group may have.
std::string meshOfVertices()
{
    constexpr std::size_t perGroup = 65536;
    const std::size_t groups = kFileSize / (6 * perGroup);
    std::string text = "MSHX1\nGROUPS " + std::to_string(groups) + "\n";
    std::string group = "GEOM 65536 0\n";
    for (std::size_t i = 0; i < perGroup; ++i)
        group += "0 0 0\n";
    for (std::size_t g = 0; g < groups; ++g)
        text += group;
    return text + "MATERIALS 0\nTEXTURES 0\n";
}

std::string meshOfTriangles()
{
    const std::size_t n = kFileSize / 6;
    return "MSHX1\nGROUPS 1\nGEOM 1 " + std::to_string(n) + "\n0 0 0\n" +
           repeated(n * 6, [](std::size_t) { return std::string("0 0 0\n"); }) + "MATERIALS 0\nTEXTURES 0\n";
}

std::string meshOfGroups()
{
    const std::size_t n = kFileSize / 9;
    return "MSHX1\nGROUPS " + std::to_string(n) + "\n" + repeated(n * 9, [](std::size_t) { return std::string("GEOM 0 0\n"); }) +
           "MATERIALS 0\nTEXTURES 0\n";
}

std::string meshOfTextures()
{
    const std::size_t n = kFileSize / 2;
    return "MSHX1\nGROUPS 0\nMATERIALS 0\nTEXTURES " + std::to_string(n) + "\n" +
           repeated(n * 2, [](std::size_t) { return std::string("a\n"); });
}

std::string meshOfMaterials()
{
    const std::string material = "MATERIAL a\n0 0 0 0\n0 0 0 0\n0 0 0 0\n0 0 0 0\n";
    const std::size_t n = kFileSize / (2 + material.size());
    return "MSHX1\nGROUPS 0\nMATERIALS " + std::to_string(n) + "\n" +
           repeated(n * 2, [](std::size_t) { return std::string("a\n"); }) +
           repeated(n * material.size(), [&](std::size_t) { return material; }) + "TEXTURES 0\n";
}

struct Case {
    const char* what;
    std::function<std::string()> text;
    const char* file;
    std::function<void(const fs::path&)> read;
};

const auto readScenario = [](const fs::path& f) { sim::readScenario(f); };
const auto readMesh = [](const fs::path& f) { sim::readMeshFile(f); };

const Case kCases[] = {
    {"scenario of '0 end'", [] { return scenarioOf("0 end\n"); }, "a.scn", readScenario},
    {"scenario of '0 esc'", [] { return scenarioOf("0 esc\n"); }, "a.scn", readScenario},
    {"scenario of '0 key L'", [] { return scenarioOf("0 key L\n"); }, "a.scn", readScenario},
    {"scenario of '0 click 1'", [] { return scenarioOf("0 click 1\n"); }, "a.scn", readScenario},
    {"scenario of '0 camera place 0 0 0'", [] { return scenarioOf("0 camera place 0 0 0\n"); }, "a.scn", readScenario},
    {"scenario of '0 visual A create'", [] { return scenarioOf("0 visual A create\n"); }, "a.scn", readScenario},
    {"scenario of a long description",
     [] { return "BEGIN_DESC\n" + repeated(kFileSize, [](std::size_t) { return std::string("\n"); }) + "END_DESC\n" + kShips; },
     "a.scn", readScenario},
    {"mesh of vertices '0 0 0'", meshOfVertices, "a.msh", readMesh},
    {"mesh of triangles '0 0 0'", meshOfTriangles, "a.msh", readMesh},
    {"mesh of groups 'GEOM 0 0'", meshOfGroups, "a.msh", readMesh},
    {"mesh of textures 'a'", meshOfTextures, "a.msh", readMesh},
    {"mesh of materials 'a'", meshOfMaterials, "a.msh", readMesh},
    {"class configuration of keys 'a='",
     [] { return repeated(kFileSize, [](std::size_t i) { return shortName(i) + "=\n"; }); }, "a.cfg",
     [](const fs::path& f) { sim::readClassConfig(f); }},
    {"class configuration of dock lines",
     [] {
         return "BEGIN_DOCKLIST\n" + repeated(kFileSize, [](std::size_t) { return std::string("0 0 0 0 0 1 0 1 0\n"); }) +
                "END_DOCKLIST\n";
     },
     "a.cfg", [](const fs::path& f) { sim::readClassConfig(f); }},
    // Smaller: the list's check for a name given twice compares each name with those before.
    // As many short names as a list may hold, then comments.
    {"plug-in list of names",
     [] {
         return repeated(kFileSize / 16, [](std::size_t i) {
             return i < sim::kMaxPlugins ? shortName(i) + "\n" : std::string(";\n");
         });
     },
     "Plugins.cfg",
     [](const fs::path& f) { sim::readPluginList(f); }},
};

}  // namespace

TEST(ReaderMemory, EachReaderHoldsAtMostAMultipleOfItsFile)
{
    if (!testing_support::heapMeterCounts())
        GTEST_SKIP() << "the address sanitizer replaces operator new: heap use is not counted in this build";
    testing_support::ScratchTree tree;
    for (const Case& c : kCases) {
        fs::path file;
        std::size_t size = 0;
        {
            const std::string text = c.text();
            size = text.size();
            file = tree.write(c.file, text);
        }
        const std::size_t before = testing_support::heapLiveBytes();
        testing_support::resetHeapPeak();
        c.read(file);
        const std::size_t peak = testing_support::heapPeakBytes() - before;
        std::printf("%-40s %9zu bytes, peak %11zu bytes, %6.2f x\n", c.what, size, peak,
                    static_cast<double>(peak) / static_cast<double>(size));
        EXPECT_LE(peak, sim::kReaderMemoryMultiple * size + kConstant) << c.what << ": " << size << " bytes";
    }
}
