// Input files are shared between users: every reader (scenario, class configuration,
// mesh, plug-in list) refuses what is not a regular file before opening it, refuses a
// file over 64 MiB and a line over 64 KiB naming file and line, and quotes offending text
// only as a short, escaped excerpt. The program itself stops at once on such a scenario,
// and on a module cut short.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "sim/records/class_config.h"
#include "sim/base/errors.h"
#include "sim/core/host.h"
#include "sim/base/input_file.h"
#include "sim/visuals/mesh_file.h"
#include "sim/modules/plugins.h"
#include "sim/scenario/scenario.h"
#include "tests/support/program.h"
#include "tests/support/test_tree.h"

namespace fs = std::filesystem;
using testing_support::ScratchTree;

namespace {

struct Reader {
    const char* what;                           // as the error names the input
    const char* validStart;                     // lines the reader accepts before the one under test
    std::function<void(const fs::path&)> read;
};

const Reader kReaders[] = {
    {"scenario", "; comment\n\n", [](const fs::path& f) { sim::readScenario(f); }},
    {"class configuration", "; comment\n\n", [](const fs::path& f) { sim::readClassConfig(f); }},
    {"mesh file", "MSHX1\n\n", [](const fs::path& f) { sim::readMeshFile(f); }},
    {"plug-in list", "; comment\n\n", [](const fs::path& f) { sim::readPluginList(f); }},
};

// The error `read` throws for `file`; a failure when it throws none.
sim::InputError errorFor(const Reader& reader, const fs::path& file)
{
    try {
        reader.read(file);
    } catch (const sim::InputError& e) {
        return e;
    }
    ADD_FAILURE() << "the " << reader.what << " reader accepted " << file;
    return sim::InputError(file, "");
}

void makeSocket(const fs::path& file)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(file.string().size(), sizeof address.sun_path);
    file.string().copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);  // the socket file stays
}

bool printable(const std::string& s)
{
    for (const char c : s) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
            return false;
    }
    return true;
}

}  // namespace

TEST(HostileInput, WhatIsNotARegularFileIsRefusedBeforeItIsOpened)
{
    ScratchTree tree;
    const fs::path fifo = tree.path() / "pipe", socket = tree.path() / "sock", folder = tree.path() / "folder",
                   zeroLink = tree.path() / "zero";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // nobody writes to it: opening it would block
    makeSocket(socket);
    fs::create_directory(folder);
    fs::create_symlink("/dev/zero", zeroLink);
    const struct {
        fs::path file;
        const char* why;
    } cases[] = {
        {fifo, "it is a named pipe (FIFO), not a regular file"},
        {"/dev/zero", "it is a character device, not a regular file"},
        {zeroLink, "it is a character device, not a regular file"},
        {socket, "it is a socket, not a regular file"},
        {folder, "it is a folder, not a file"},
    };
    for (const Reader& reader : kReaders) {
        for (const auto& c : cases) {
            const sim::InputError e = errorFor(reader, c.file);
            EXPECT_EQ(e.file(), c.file);
            EXPECT_EQ(e.line(), 0);
            EXPECT_EQ(e.problem(), std::string("cannot read the ") + reader.what + ": " + c.why);
        }
    }
}

TEST(HostileInput, LongFilesAndLinesAreRefusedNamingFileAndLine)
{
    ScratchTree tree;
    const fs::path big = tree.write("big", "");
    fs::resize_file(big, sim::kMaxInputFileSize + (1u << 20));  // sparse: takes no disk space
    for (const Reader& reader : kReaders) {
        const sim::InputError size = errorFor(reader, big);
        EXPECT_EQ(size.line(), 0);
        EXPECT_EQ(size.problem(), std::string("cannot read the ") + reader.what +
                                      ": it is 68157440 bytes, over the limit of 64 MiB (67108864 bytes)");

        const fs::path longLine =
            tree.write("long", std::string(reader.validStart) + std::string(sim::kMaxInputLineLength + 1, 'x') + "\n");
        const sim::InputError line = errorFor(reader, longLine);
        EXPECT_EQ(line.file(), longLine);
        EXPECT_EQ(line.line(), 3) << reader.what;
        EXPECT_EQ(line.problem(), "the line is longer than the limit of 64 KiB (65536 bytes)");
    }
    // A line of exactly the limit is read.
    const fs::path atLimit = tree.write("limit.cfg", "Mass = 1 ;" + std::string(sim::kMaxInputLineLength - 10, 'x'));
    EXPECT_EQ(sim::readClassConfig(atLimit).number("Mass"), 1.0);
}

TEST(HostileInput, ErrorsQuoteAShortEscapedExcerpt)
{
    // 10 kB of text, with a terminal escape at its start and a bell among it.
    const std::string hostile = "\x1b[2J" + std::string(5000, 'A') + "\x07" + std::string(5000, 'B');
    const struct {
        const char* what;
        std::string text;
        int line;
    } cases[] = {
        {"scenario", "BEGIN_SHIPS\nEND_SHIPS\n" + hostile + "\n", 3},
        {"class configuration", "Mass = 1\n" + hostile + "\n", 2},
        {"mesh file", hostile + "\n", 1},
        {"plug-in list", "../" + hostile + "\n", 1},
    };
    for (const auto& c : cases) {
        ScratchTree tree;
        const fs::path file = tree.write("hostile", c.text);
        const Reader& reader = *std::find_if(std::begin(kReaders), std::end(kReaders),
                                             [&](const Reader& r) { return r.what == std::string(c.what); });
        const sim::InputError e = errorFor(reader, file);
        const std::string message = e.what();
        EXPECT_EQ(e.line(), c.line) << message;
        EXPECT_TRUE(printable(message)) << message;
        EXPECT_LT(e.problem().size(), 120u) << message;
        EXPECT_NE(message.find("\\x1B[2JAAAA"), std::string::npos) << message;
        EXPECT_NE(message.find("AAA...'"), std::string::npos) << message;
    }
}

TEST(HostileInput, AMeshThatLinksToADeviceIsAWarning)
{
    ScratchTree tree;
    tree.write("Config/Vessels/Box.cfg", "Mass = 100\nMeshName = Zero\n");
    fs::create_directories(tree.path() / "Meshes");
    fs::create_symlink("/dev/zero", tree.path() / "Meshes" / "Zero.msh");
    sim::Host host(tree.path());
    host.createVessel("box", "Box");
    ASSERT_EQ(host.warnings().size(), 1u);
    EXPECT_EQ(host.warnings()[0], (tree.path() / "Meshes" / "Zero.msh").string() +
                                      ": cannot read the mesh file: it is a character device, not a regular file");
}

TEST(HostileInput, TheProgramStopsAtOnceOnAScenarioItCannotRead)
{
    ScratchTree tree;
    const fs::path fifo = tree.path() / "pipe.scn";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path big = tree.write("big.scn", "");
    fs::resize_file(big, sim::kMaxInputFileSize + 1);
    const struct {
        fs::path file;
        const char* why;
    } cases[] = {
        {"/dev/zero", "cannot read the scenario: it is a character device, not a regular file"},
        {fifo, "cannot read the scenario: it is a named pipe (FIFO), not a regular file"},
        {big, "cannot read the scenario: it is 67108865 bytes, over the limit of 64 MiB"},
    };
    for (const auto& c : cases) {
        const ProgramResult r = runProgram("run " + c.file.string());
        EXPECT_NE(r.exitCode, 0) << c.file;
        EXPECT_NE(r.output.find(c.file.string() + ": " + c.why), std::string::npos) << r.output;
    }
}

// Running out of memory is an error naming the input, on one line, exit 1: in a reader,
// which names its file, and anywhere else in a run, where the program names the scenario.
// The system's limit on the process's address space stands in for a machine without the
// memory: a few MiB of actions ("0 esc", each one a warning too) are read within some 50
// MB, and their run takes little more, since the report keeps the first of them and counts
// the rest; 8000 vessels are read within a few MB, but their run takes some 45 MB.
TEST(HostileInput, RunningOutOfMemoryIsAnErrorNamingTheInput)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves terabytes of address space: no limit on it can be set here";
#endif
    ScratchTree tree;
    std::string actions;
    while (actions.size() < (4u << 20))
        actions += "0 esc\n";
    const fs::path many =
        tree.write("many.scn", "BEGIN_SHIPS\nA:Payload\nSTATUS Orbiting Earth\nRPOS 6771000 0 0\nRVEL 0 7670 0\nEND\n"
                               "END_SHIPS\nBEGIN_ACTIONS\n" + actions + "END_ACTIONS\n");
    std::string ships;
    for (int i = 0; i < 8000; ++i)
        ships += "V" + std::to_string(i) + ":Payload\nSTATUS Orbiting Earth\nRPOS " + std::to_string(6771000 + 100 * i) +
                 " 0 0\nRVEL 0 7670 0\nEND\n";
    const fs::path fleet = tree.write("fleet.scn", "BEGIN_SHIPS\n" + ships + "END_SHIPS\n");
    // Where the fleet runs out depends on the limit: in the run, or while a vessel's class
    // file is read; either way on one line naming the scenario (and the vessel's line).
    // An allocation may fail anywhere, inside a destructor too, and must not end the
    // program in std::terminate: hence the several limits.
    const std::string ranOut = "out of memory";
    const struct {
        fs::path scenario;
        int limit;  // [KiB] of address space
        int exitCode;
        std::string message;
    } cases[] = {
        {many, 40000, 1, many.string() + ": cannot read the scenario: out of memory\n"},
        {many, 200000, 0, ""},
        {fleet, 24000, 1, ranOut}, {fleet, 28000, 1, ranOut}, {fleet, 32000, 1, ranOut},
        {fleet, 35000, 1, ranOut}, {fleet, 38000, 1, ranOut}, {fleet, 40000, 1, ranOut},
    };
    for (const auto& c : cases) {
        const ProgramResult r = runProgramWithEnv(
            "ulimit -v " + std::to_string(c.limit) + ";", "run " + c.scenario.string() + " --until 0");
        const std::string what = c.scenario.filename().string() + " within " + std::to_string(c.limit) + " KiB: ";
        EXPECT_EQ(r.exitCode, c.exitCode) << what << r.output.substr(0, 2000);
        EXPECT_NE(r.output.find(c.message), std::string::npos) << what << r.output.substr(0, 2000);
        if (c.exitCode != 0) {
            EXPECT_NE(r.output.find(c.scenario.string()), std::string::npos) << what << r.output.substr(0, 2000);
            EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << what << r.output.substr(0, 2000);
        }
        EXPECT_EQ(r.output.find("bad_alloc"), std::string::npos) << what << r.output.substr(0, 2000);
        EXPECT_EQ(r.output.find("terminate"), std::string::npos) << what << r.output.substr(0, 2000);
    }
}

TEST(HostileInput, TheProgramReportsAModuleCutShortAtItsModuleLine)
{
    // An interrupted download of the tether module: an error and exit code 1, not a signal.
    const fs::path whole = testing_support::buildTree() / "Modules" / "Veskar.so";
    for (const std::uintmax_t size : {std::uintmax_t(0), std::uintmax_t(3000), fs::file_size(whole) - 1}) {
        ScratchTree tree;
        tree.copyFromBuild("Config/Vessels/Veskar.cfg");
        tree.copyFromBuild("Modules/Veskar.so");
        fs::resize_file(tree.path() / "Modules" / "Veskar.so", size);
        const ProgramResult r = runProgram("--root " + tree.path().string() + " inspect Veskar");
        EXPECT_EQ(r.exitCode, 1) << size << ": " << r.output;
        EXPECT_NE(r.output.find((tree.path() / "Config/Vessels/Veskar.cfg").string() + ":3: cannot load module: not a "),
                  std::string::npos)
            << size << ": " << r.output;
    }
}
