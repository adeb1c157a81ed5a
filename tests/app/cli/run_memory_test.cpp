// A run's memory does not grow with its length: the program keeps what its report needs,
// tracks go to their file as they are sampled, and a plot's samples are thinned to a bound. Measured as the process's resident
// peak (VmHWM, reset through /proc/self/clear_refs before each run). Nor with its script:
// a scenario of many short actions runs in a small multiple of its file's size, its
// report listing the first of them and counting the rest.

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/cli/commands.h"
#include "app/cli/progress.h"
#include "sim/core/warning_list.h"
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

// The resident peak [kB] of a run with `options` (the scenario, the step...); its report
// in `report`.
long peakOf(app::RunCommandOptions options, std::string* reportOut = nullptr)
{
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from now
    options.progress = false;
    std::ostringstream report;
    EXPECT_EQ(app::runScenario(testing_support::buildTree(), options, report), 0);
    const long peak = statusField("VmHWM:");
    if (reportOut)
        *reportOut = report.str();
    return peak;
}

// The resident peak [kB] of a run of `steps` steps of 10 s.
long peakOfRun(const std::filesystem::path& scenario, long steps, const std::string& csv = {},
               const std::string& plot = {})
{
    app::RunCommandOptions options;
    options.scenario = scenario.string();
    options.step = 10.0;
    options.until = 10.0 * static_cast<double>(steps);
    options.csv = csv;
    options.plot = plot;
    return peakOf(options);
}

// The resident peak [kB] of the first second of a run (two steps) of `scenario`: a
// report, as text or `json`, in `report`.
long peakOfFirstSecond(const std::filesystem::path& scenario, bool json = false, std::string* report = nullptr)
{
    app::RunCommandOptions options;
    options.scenario = scenario.string();
    options.step = 0.5;
    options.until = 1.0;
    options.json = json;
    return peakOf(options, report);
}

// The default scenario with `count` short actions at its start: of every five, at time 0
// an Esc, a click and an Enter with no dialog open (each a warning too) and a camera move,
// then, after all those, at time 1 a key press.
std::string withShortActions(std::size_t count)
{
    std::ifstream in(testing_support::buildTree() / "Scenarios" / "Veskar" / "payload-release.scn");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const char* atZero[] = {"  0 esc\n", "  0 click 1\n", "  0 enter\n", "  0 camera place 1 0 0\n"};
    std::string zero, one;
    for (std::size_t i = 0; i < count; ++i)
        (i % 5 == 4 ? one : zero) += i % 5 == 4 ? "  1 key L\n" : atZero[i % 5];
    const std::string begin = "BEGIN_ACTIONS\n";
    text.insert(text.find(begin) + begin.size(), zero + one);
    return text;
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

TEST(RunMemory, AScenarioOfShortActionsRunsInAFewTimesItsSize)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer keeps freed memory in quarantine: resident size says nothing here";
#endif
    testing_support::ScratchTree tree;
    const auto normal = tree.write("normal.scn", withShortActions(0));
    const auto many = tree.write("many.scn", withShortActions(120000));  // some 1.5 MiB
    const long fileKiB = static_cast<long>(std::filesystem::file_size(many) / 1024);
    peakOfFirstSecond(normal);  // the modules and the host's first allocations, once
    const long normalRun = peakOfFirstSecond(normal);
    ASSERT_GT(normalRun, 0) << "no VmHWM in /proc/self/status";
    // Reading holds at most 16 times the file; the run's events and warnings, were each
    // one kept (some hundreds of bytes each, and again in the report), some 90 times.
    for (const bool json : {false, true}) {
        std::string report;
        const long manyRun = peakOfFirstSecond(many, json, &report);
        EXPECT_LT(manyRun - normalRun, 32 * fileKiB)
            << (json ? "--json: " : "") << "a normal run " << normalRun << " kB, one of " << fileKiB
            << " KiB of actions " << manyRun << " kB";
        EXPECT_LT(report.size(), 2u << 20) << "the report lists the first actions and warnings, not all";
    }
}

// The report lists the first actions and warnings of each kind and counts the rest
// exactly; a warning given again in the same words is counted on its first line.
TEST(RunReportOfManyActions, ListsTheFirstAndCountsTheRest)
{
    testing_support::ScratchTree tree;
    constexpr std::size_t kActions = 5000;  // 3000 warnings, all at different lines
    const auto many = tree.write("many.scn", withShortActions(kActions));
    std::string text, json;
    peakOfFirstSecond(many, false, &text);
    peakOfFirstSecond(many, true, &json);
    const auto report = nlohmann::json::parse(json);
    std::size_t actions = 0;
    for (const auto& e : report["events"])
        actions += e["kind"] == "action";
    EXPECT_EQ(actions, 1000u);
    EXPECT_EQ(report["eventsLeftOut"]["action"], kActions - 1000);
    EXPECT_EQ(report["warnings"].size(), 1000u);
    EXPECT_EQ(report["warningsLeftOut"], 3000u - 1000u);
    EXPECT_NE(text.find("  ... and " + std::to_string(kActions - 1000) + " more actions (not listed)\n"), std::string::npos);
    EXPECT_NE(text.find("  ... and 2000 more warnings\n"), std::string::npos);

    // A warning given again in the same words: one line, counted; past the kept number,
    // only counted.
    sim::WarningList warnings;
    for (int i = 0; i < 3; ++i)
        warnings.add("a.scn:3: esc: no dialog is open");
    for (std::size_t i = 0; i < sim::WarningList::kKept + 5; ++i)
        warnings.add("a.scn:" + std::to_string(i + 4) + ": enter: no dialog is open");
    ASSERT_EQ(warnings.kept().size(), sim::WarningList::kKept);
    EXPECT_EQ(warnings.kept().front(), "a.scn:3: esc: no dialog is open");
    EXPECT_EQ(warnings.timesGiven(0), 3u);
    EXPECT_EQ(warnings.timesGiven(1), 1u);
    EXPECT_EQ(warnings.leftOut(), 6u);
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
