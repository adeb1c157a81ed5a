// A run's memory does not grow with its length: the program keeps what its report needs,
// tracks go to their file as they are sampled, and a plot's samples are thinned to a bound. Measured as the process's resident
// peak (VmHWM, reset through /proc/self/clear_refs before each run).

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/commands.h"
#include "app/progress.h"
#include "tests/support/test_tree.h"

namespace {

// One vessel coasting in a 400 km orbit, nothing scripted.
constexpr const char* kCoast = R"(BEGIN_ENVIRONMENT
  System Earth
  Date MJD 61000.5
END_ENVIRONMENT
BEGIN_SHIPS
  Shade1:QRM_Shade
  STATUS Orbiting Earth
  RPOS 6771000 0 0
  RVEL 0 7672.598648385013 0
  END
END_SHIPS
)";

long statusField(const char* field)
{
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::string(field).size()));  // "VmHWM:    1234 kB"
    }
    return -1;
}

// The resident peak [kB] of a run of `steps` steps of 10 s.
long peakOfRun(const std::filesystem::path& scenario, long steps, const std::string& csv = {},
               const std::string& plot = {})
{
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from now
    app::RunCommandOptions options;
    options.scenario = scenario.string();
    options.step = 10.0;
    options.until = 10.0 * static_cast<double>(steps);
    options.csv = csv;
    options.plot = plot;
    options.progress = false;
    std::ostringstream report;
    EXPECT_EQ(app::runScenario(testing_support::buildTree(), options, report), 0);
    return statusField("VmHWM:");
}

}  // namespace

TEST(RunMemory, ThreeHundredThousandStepsTakeNoMoreThanAThousand)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer keeps freed memory in quarantine: resident size says nothing here";
#endif
    testing_support::ScratchTree tree;
    const auto scenario = tree.write("coast.scn", kCoast);
    peakOfRun(scenario, 1000);  // the modules and the host's first allocations, once
    const long shortRun = peakOfRun(scenario, 1000);
    const long longRun = peakOfRun(scenario, 300000);
    ASSERT_GT(shortRun, 0) << "no VmHWM in /proc/self/status";
    // A sample a step (3e5 samples of 64 bytes) would add some 20 MB; the run may take
    // a few MB more for the allocator's own reasons.
    EXPECT_LT(longRun - shortRun, 4 * 1024) << "short run " << shortRun << " kB, long run " << longRun << " kB";

    // With --csv the rows go to the file as the run goes: the file grows, the process not.
    const auto csv = tree.path() / "coast.csv";
    const long withCsv = peakOfRun(scenario, 300000, csv.string());
    EXPECT_LT(withCsv - shortRun, 4 * 1024) << "with --csv " << withCsv << " kB";
    EXPECT_GT(std::filesystem::file_size(csv), 300000u * 80u);  // a row of some 100 bytes a sample

    // With --plot the samples kept for the picture stay within their bound (4096 a series,
    // thinned), where a sample a step would add some 40 MB.
    const auto plot = tree.path() / "coast.png";
    const long withPlot = peakOfRun(scenario, 300000, {}, plot.string());
    EXPECT_LT(withPlot - shortRun, 4 * 1024) << "with --plot " << withPlot << " kB";
    EXPECT_TRUE(std::filesystem::exists(plot));
}

TEST(RunProgress, TheLineSaysHowFarAndHowLongItWillTake)
{
    const struct {
        double t, start, end, elapsed;
        const char* line;
    } cases[] = {
        {0.0, 0.0, 600.0, 0.0, "  t = 0.0 s of 600.0 s (0%)"},
        {150.0, 0.0, 600.0, 10.0, "  t = 150.0 s of 600.0 s (25%), about 30 s left"},
        {300.0, 100.0, 500.0, 2.0, "  t = 300.0 s of 500.0 s (50%), about 2 s left"},
        {100.0, 0.0, 1000.0, 25.0, "  t = 100.0 s of 1000.0 s (10%), about 3 min 45 s left"},
        {1.0, 0.0, 1000.0, 10.0, "  t = 1.0 s of 1000.0 s (0%), about 2 h 46 min left"},
        {600.0, 0.0, 600.0, 9.0, "  t = 600.0 s of 600.0 s (100%), about 0 s left"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::progressLine(c.t, c.start, c.end, c.elapsed), c.line);
}
