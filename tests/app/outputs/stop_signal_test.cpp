// A run with --csv stopped by each stop signal while it writes: the temporary file beside
// the output goes, an earlier file of that name stays as it was, one line on standard
// error says why, and the program ends killed by the signal (a shell shows 128 + its
// number). Each waits for the temporary file to fill before it stops the run, and every
// wait is bounded.

#include <chrono>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/program_process.h"
#include "tests/support/test_tree.h"

namespace {

using testing_support::readFile;

namespace fs = std::filesystem;

constexpr std::chrono::seconds kPatience{120};  // the longest any wait here lasts
constexpr const char* kEarlier = "an earlier file\n";
constexpr std::uintmax_t kUnderWay = 16384;  // bytes of CSV: a few hundred rows, past the first buffer

std::vector<fs::path> temporaries(const fs::path& dir)
{
    std::vector<fs::path> found;
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (it->path().filename().string().find(".tmp-") != std::string::npos)
            found.push_back(it->path());
    }
    return found;
}

// A temporary file has appeared and rows have gone into it: the run is under way.
bool writing(const fs::path& dir)
{
    for (const fs::path& t : temporaries(dir)) {
        std::error_code ec;
        if (fs::file_size(t, ec) > kUnderWay && !ec)
            return true;
    }
    return false;
}

unsigned modeOf(const fs::path& file)
{
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

struct StopCase {
    const char* what;
    int signal;
    bool byClosedOutput;  // SIGPIPE: the report meets a pipe nobody reads any more
    const char* name;     // as the message gives it
};

void PrintTo(const StopCase& c, std::ostream* os)
{
    *os << c.what;
}

// The shade burn (one vessel), in a scratch folder with an earlier, private t.csv.
struct StoppableRun {
    StoppableRun()
    {
        scenario = tree.write("in.scn", readFile(testing_support::buildTree() / "Scenarios" / "QRM" / "shade-burn.scn"));
        csv = tree.write("t.csv", kEarlier);
        fs::permissions(csv, fs::perms::owner_read | fs::perms::owner_write);
    }
    testing_support::ScratchTree tree;
    fs::path scenario, csv;
};

class StoppedRun : public testing::TestWithParam<StopCase> {};

TEST_P(StoppedRun, LeavesNoTemporaryAndEndsAsTheSignalSays)
{
    const StopCase& c = GetParam();
    StoppableRun s;
    const fs::path errors = s.tree.path() / "errors.txt";
    // A closed pipe is met only when the report is written at the end: a run of a few
    // seconds then. A signal comes while the run goes on, and it goes on for hours.
    ProgramProcess p({"run", s.scenario.string(), "--until", c.byClosedOutput ? "20000" : "100000000", "--csv",
                      s.csv.string()},
                     errors, c.byClosedOutput);
    ASSERT_TRUE(p.started());
    if (c.byClosedOutput)
        p.closeOutputReader();

    ASSERT_TRUE(waitUntil([&] { return writing(s.tree.path()); }, kPatience))
        << "no temporary file filled; errors: " << readFile(errors);
    if (!c.byClosedOutput)
        p.signal(c.signal);
    const std::optional<int> status = p.waitAtMost(kPatience);

    ASSERT_TRUE(status.has_value()) << "the program did not end";
    EXPECT_TRUE(WIFSIGNALED(*status)) << "exit status " << (WIFEXITED(*status) ? WEXITSTATUS(*status) : -1);
    if (WIFSIGNALED(*status)) {
        EXPECT_EQ(WTERMSIG(*status), c.signal);
    }
    EXPECT_EQ(readFile(errors), std::string("veskar-sim: stopped by ") + c.name + "; unfinished output files removed\n");
    EXPECT_EQ(temporaries(s.tree.path()), std::vector<fs::path>{});
    EXPECT_EQ(readFile(s.csv), kEarlier);
    EXPECT_EQ(modeOf(s.csv), 0600u);
}

INSTANTIATE_TEST_SUITE_P(EverySignal, StoppedRun,
                         testing::Values(StopCase{"SIGINT", SIGINT, false, "SIGINT"},
                                         StopCase{"SIGTERM", SIGTERM, false, "SIGTERM"},
                                         StopCase{"SIGHUP", SIGHUP, false, "SIGHUP"},
                                         StopCase{"SIGPIPE_by_closing_the_reader", SIGPIPE, true, "SIGPIPE"}),
                         [](const testing::TestParamInfo<StopCase>& p) { return std::string(p.param.what); });

// Started as nohup starts it, with SIGHUP ignored, the run goes on through a hang-up; a
// later stop signal still cleans up.
TEST(StoppedRun, AHangUpIgnoredFromTheStartStaysIgnored)
{
    StoppableRun s;
    const fs::path errors = s.tree.path() / "errors.txt";
    ProgramProcess p({"run", s.scenario.string(), "--until", "100000000", "--csv", s.csv.string()}, errors, false,
                     SIGHUP);
    ASSERT_TRUE(p.started());
    ASSERT_TRUE(waitUntil([&] { return writing(s.tree.path()); }, kPatience)) << readFile(errors);
    p.signal(SIGHUP);
    p.signal(SIGTERM);  // pending together, the lower number, SIGHUP, would come first
    const std::optional<int> status = p.waitAtMost(kPatience);

    ASSERT_TRUE(status.has_value()) << "the program did not end";
    ASSERT_TRUE(WIFSIGNALED(*status));
    EXPECT_EQ(WTERMSIG(*status), SIGTERM);
    EXPECT_EQ(readFile(errors), "veskar-sim: stopped by SIGTERM; unfinished output files removed\n");
    EXPECT_EQ(temporaries(s.tree.path()), std::vector<fs::path>{});
    EXPECT_EQ(readFile(s.csv), kEarlier);
}

// Stopped while gnuplot draws, the run leaves neither the plot's working folder (below the
// system's temporary folder, here one of the test's own) nor a picture.
TEST(StoppedRun, WhileThePlotIsDrawnLeavesNoWorkingFolder)
{
    StoppableRun s;
    const fs::path errors = s.tree.path() / "errors.txt";
    const fs::path temporary = s.tree.path() / "tmp";
    fs::create_directories(temporary);
    ProgramProcess p({"run", s.scenario.string(), "--until", "20000", "--plot", (s.tree.path() / "p.png").string()},
                     errors, false, 0, {"TMPDIR=" + temporary.string()});
    ASSERT_TRUE(p.started());
    const auto drawing = [&] {
        std::error_code ec;
        for (auto it = fs::directory_iterator(temporary, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
            if (fs::exists(it->path() / "plot.gp", ec))
                return true;
        }
        return false;
    };
    ASSERT_TRUE(waitUntil(drawing, kPatience)) << "no plot was drawn; errors: " << readFile(errors);
    p.signal(SIGTERM);
    const std::optional<int> status = p.waitAtMost(kPatience);

    ASSERT_TRUE(status.has_value()) << "the program did not end";
    ASSERT_TRUE(WIFSIGNALED(*status));
    EXPECT_EQ(WTERMSIG(*status), SIGTERM);
    EXPECT_EQ(readFile(errors), "veskar-sim: stopped by SIGTERM; unfinished output files removed\n");
    EXPECT_TRUE(fs::is_empty(temporary)) << fs::directory_iterator(temporary)->path();
    EXPECT_FALSE(fs::exists(s.tree.path() / "p.png"));
    EXPECT_EQ(temporaries(s.tree.path()), std::vector<fs::path>{});
}

}  // namespace
