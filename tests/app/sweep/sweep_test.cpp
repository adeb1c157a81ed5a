// Sweeps end to end, through the built program and the bundled scenario: the rows and the
// figures they give, slices merged, a sweep stopped and resumed, bad sweep files, and runs
// that fail or crash.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

#include "tests/support/program.h"
#include "tests/support/program_process.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Three spins for a three-row sweep stopped at 100 s. The middle row is compared to the last bit
// with a plain run of the scenario, so the middle value has to be exactly the spin the scenario
// itself gives the tether.
const std::string kSpins = R"({"scenario": "Veskar/payload-release.scn", "until": 100,
  "parameters": {"Veskar1.spin": [0.6, 0.8594366926962348, 1.0]}})";

// The whole file as bytes, read in binary so no line ends are changed. A file that cannot be
// opened gives an empty string, with no throw; sweepProcess relies on that for entries of /proc
// that are not processes.
std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test gets its own scratch folder, which is cleared before the test and removed after it.
// Sweep files, outputs and captured errors all go in it.
class Sweep : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test's name together keep test programs running at the same time,
        // and the tests within one program, out of each other's folders.
        dir_ = fs::temp_directory_path() / ("veskar-sweep-test-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The stream is a temporary, so it is flushed and closed at the end of this statement. The
    // program started afterwards therefore reads the whole text.
    fs::path file(const std::string& name, const std::string& text) const
    {
        std::ofstream(dir_ / name) << text;
        return dir_ / name;
    }
    // Each call rewrites sweep.json in the scratch folder. Later tests start the sweep again from
    // that same file, so it must be written before their ProgramProcess starts. `more` comes after
    // --out.
    ProgramResult sweep(const std::string& text, const std::string& out, const std::string& more = "")
    {
        return runProgram("sweep " + shellWord(file("sweep.json", text).string()) + " --out " +
                          shellWord((dir_ / out).string()) + " " + more);
    }
    // Names starting with a dot are not counted as rows, since a file of that kind is not a
    // finished row. directory_iterator throws if the runs folder does not yet exist, so callers
    // that poll check for it first.
    std::size_t rowsIn(const std::string& out) const
    {
        std::size_t n = 0;
        for (const auto& e : fs::directory_iterator(dir_ / out / "runs"))
            n += e.path().filename().string()[0] != '.' ? 1 : 0;
        return n;
    }

    fs::path dir_;
};

TEST_F(Sweep, SpinRaisesTheApoapsisAndTheBundledSpinGivesThePlainRunsOrbit)
{
    const ProgramResult r = sweep(kSpins, "out");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const json results = json::parse(readFile(dir_ / "out" / "sweep.json"));
    // One row per value, in the order the values are listed.
    ASSERT_EQ(results["rows"].size(), 3u);
    double last = 0.0;
    for (std::size_t i = 0; i < 3; ++i) {
        const json& row = results["rows"][i];
        // Runs are numbered from 1.
        EXPECT_EQ(row["run"], i + 1);
        EXPECT_EQ(row["status"], "ok") << row.dump();
        EXPECT_EQ(row["release"]["tether"], "Veskar1");
        EXPECT_EQ(row["release"]["payload"], "Canister");
        const double apoapsis = row["payloadOrbit"]["apoapsisAltitude"];
        // The apoapsis must rise strictly with spin. The first row is compared with 0, so its
        // apoapsis must also be above zero.
        EXPECT_GT(apoapsis, last) << "run " << i + 1;
        last = apoapsis;
        ASSERT_EQ(row["others"].size(), 1u);
        EXPECT_EQ(row["others"][0]["body"], "Veskar1");
    }
    // The same scenario run on its own to the same time, with its JSON report, to compare with the
    // middle row.
    const ProgramResult plain = runProgram("run Veskar/payload-release.scn --until 100 --json", false);
    ASSERT_EQ(plain.exitCode, 0);
    const json report = json::parse(plain.output);
    const json& bundled = results["rows"][1];
    // The same figures to the last bit: the report's metres, in kilometres.
    EXPECT_EQ(bundled["payloadOrbit"]["apoapsisAltitude"].get<double>(),
              report["release"]["payloadOrbit"]["apoapsisAltitude"].get<double>() / 1000.0);
    EXPECT_EQ(bundled["payloadOrbit"]["periapsisAltitude"].get<double>(),
              report["release"]["payloadOrbit"]["periapsisAltitude"].get<double>() / 1000.0);
    // The release time is in seconds in both reports, so it is compared unscaled.
    EXPECT_EQ(bundled["release"]["time"].get<double>(), report["release"]["time"].get<double>());

    const std::string csv = readFile(dir_ / "out" / "sweep.csv");
    // rfind with a start of 0 can only match at position 0, so this checks that the CSV begins
    // with this header.
    EXPECT_EQ(csv.rfind("run,Veskar1.spin [deg/s],status,message,release time [s],payload angle [deg],released by,"
                        "payload,payload periapsis [km],payload apoapsis [km],payload eccentricity [-],payload period [s],"
                        "Veskar1 periapsis [km]",
                        0),
              0u)
        << csv;
    // One header line and three rows, each of them ending in a line break.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 4);
    EXPECT_TRUE(fs::is_regular_file(dir_ / "out" / "sweep.png"));
}

TEST_F(Sweep, SlicesMergedAreTheUnshardedSweepByteForByte)
{
    // Two swings times three masses make six runs.
    const std::string grid = R"({"scenario": "Veskar/payload-release.scn", "until": 30,
      "parameters": {"Veskar1.swing": [0, 10], "Veskar1.mass": {"from": 250000, "to": 300000, "count": 3}}})";
    ASSERT_EQ(sweep(grid, "whole", "--jobs 2").exitCode, 0);
    // Shard 1 of 2 holds three rows. The merge error below names runs 2, 4 and 6 as missing, so
    // the first shard took runs 1, 3 and 5.
    ASSERT_EQ(sweep(grid, "a", "--shard 1/2 --jobs 1").exitCode, 0);
    EXPECT_EQ(rowsIn("a"), 3u);
    const ProgramResult partial = runProgram("sweep merge " + shellWord((dir_ / "a").string()) + " --out " +
                                             shellWord((dir_ / "m").string()));
    // Merging an incomplete set of folders is refused with exit 1, and the message lists which
    // runs are missing.
    EXPECT_EQ(partial.exitCode, 1);
    EXPECT_NE(partial.output.find("runs 2, 4, 6 of 6 are in none of the folders"), std::string::npos) << partial.output;
    ASSERT_EQ(sweep(grid, "b", "--shard 2/2").exitCode, 0);
    const ProgramResult merged = runProgram("sweep merge " + shellWord((dir_ / "a").string()) + " " +
                                            shellWord((dir_ / "b").string()) + " --out " + shellWord((dir_ / "m").string()));
    ASSERT_EQ(merged.exitCode, 0) << merged.output;
    // A merge of the two shards must match, byte for byte, a sweep run whole with a different
    // number of jobs.
    for (const char* name : {"sweep.csv", "sweep.json"})
        EXPECT_EQ(readFile(dir_ / "m" / name), readFile(dir_ / "whole" / name)) << name;
    EXPECT_EQ(json::parse(readFile(dir_ / "whole" / "sweep.json"))["runs"], 6);
}

TEST_F(Sweep, StoppedThenResumedEndsAsAnUninterruptedSweep)
{
    // Six runs to 200 s, long enough for a signal to land in the middle of the sweep.
    const std::string spins = R"({"scenario": "Veskar/payload-release.scn", "until": 200,
      "parameters": {"Veskar1.spin": {"from": 0.7, "to": 1.0, "count": 6}}})";
    // The uninterrupted reference that each stopped and resumed sweep must match.
    ASSERT_EQ(sweep(spins, "straight").exitCode, 0);
    for (const int sig : {SIGTERM, SIGKILL, SIGINT}) {
        const std::string out = "stopped-" + std::to_string(sig);
        // This reuses the sweep.json that the sweep call above wrote, and gives each signal its
        // own output folder.
        ProgramProcess p({"sweep", (dir_ / "sweep.json").string(), "--out", (dir_ / out).string(), "--jobs", "1"},
                         dir_ / "errors.txt", false);
        // Once at least one row is on disk, the sweep has both started and left something to
        // resume from.
        ASSERT_TRUE(waitUntil([&] { return fs::exists(dir_ / out / "runs") && rowsIn(out) >= 1; }, std::chrono::seconds(60)));
        p.signal(sig);
        const auto status = p.waitAtMost(std::chrono::seconds(60));
        // The sweep must end from the signal itself, not through an exit status.
        ASSERT_TRUE(status && WIFSIGNALED(*status) && WTERMSIG(*status) == sig) << "signal " << sig;
        // If all six rows were already done, the test would prove nothing about resuming.
        ASSERT_LT(rowsIn(out), 6u) << "the sweep ended before it was stopped";
        // sweep.csv is only written once every row is done.
        EXPECT_FALSE(fs::exists(dir_ / out / "sweep.csv"));
        const ProgramResult again = runProgram("sweep " + shellWord((dir_ / "sweep.json").string()) + " --out " +
                                               shellWord((dir_ / out).string()));
        EXPECT_EQ(again.exitCode, 1) << "a folder with a sweep is taken up only with --resume";
        const ProgramResult resumed = runProgram("sweep " + shellWord((dir_ / "sweep.json").string()) + " --out " +
                                                 shellWord((dir_ / out).string()) + " --resume");
        ASSERT_EQ(resumed.exitCode, 0) << resumed.output;
        // Resumed output must match the straight sweep byte for byte, whichever signal stopped it.
        for (const char* name : {"sweep.csv", "sweep.json"})
            EXPECT_EQ(readFile(dir_ / out / name), readFile(dir_ / "straight" / name)) << name << ", signal " << sig;
        // Resuming must leave no dot-named file behind in runs.
        for (const auto& e : fs::directory_iterator(dir_ / out / "runs"))
            EXPECT_NE(e.path().filename().string()[0], '.') << e.path() << " left behind";
    }
    // A row cut short (its machine lost before the disk had it) is run again.
    const fs::path row = dir_ / ("stopped-" + std::to_string(SIGTERM)) / "runs" / "000003.json";
    const std::string whole = readFile(row);
    // The row is cut to half its bytes, as if a write had been lost part way.
    std::ofstream(row, std::ios::trunc) << whole.substr(0, whole.size() / 2);
    const ProgramResult resumed = runProgram("sweep " + shellWord((dir_ / "sweep.json").string()) + " --out " +
                                             shellWord((dir_ / ("stopped-" + std::to_string(SIGTERM))).string()) + " --resume");
    ASSERT_EQ(resumed.exitCode, 0) << resumed.output;
    // The rerun writes the same bytes again, so a run's row does not depend on when or how often
    // it is run.
    EXPECT_EQ(readFile(row), whole);
    // Two parent_path calls climb from runs/000003.json up to the sweep's output folder.
    EXPECT_EQ(readFile(row.parent_path().parent_path() / "sweep.json"), readFile(dir_ / "straight" / "sweep.json"));
}

TEST_F(Sweep, BadSweepFilesAreRefusedBeforeAnyRunWithTheirPlace)
{
    struct Case {
        const char* text;
        const char* message;
    };
    // Each case pairs a sweep file with the message expected for it; an empty message marks the
    // one case that must succeed. For the size limit, 10000 spins times 1000 masses makes 10000000
    // runs, against the cap of 1000000.
    const Case cases[] = {
        {R"({"scenario": "Veskar/payload-release.scn", "parameters": {"Nobody.spin": [1]}})",
         "sweep.json: at /parameters/Nobody.spin: no vessel 'Nobody' in the scenario"},
        {R"({"scenario": "Veskar/payload-release.scn", "parameters": {"Veskar1.spun": [1]}})",
         "sweep.json: at /parameters/Veskar1.spun: unknown parameter"},
        {R"({"scenario": "Veskar/payload-release.scn", "parameters": {"Veskar1.spin": []}})",
         "sweep.json: at /parameters/Veskar1.spin: the list of values is empty"},
        {R"({"scenario": "Veskar/payload-release.scn", "parameters": {"Veskar1.spin": {"from": 1, "to": 2, "count": 0}}})",
         "sweep.json: at /parameters/Veskar1.spin/count: expected a whole number from 1 to 10000"},
        {R"({"scenario": "Veskar/payload-release.scn", "parameters": {"step": [0.1, 50]}})",
         "sweep.json: at /parameters/step: 50 s is out of range"},
        {R"({"scenario": "Veskar/payload-release.scn", "parameters": {"Veskar1.spin": {"from": 0, "to": 1, "count": 10000},
            "Canister.mass": {"from": 1, "to": 2, "count": 1000}}})",
         "sweep.json: at /parameters: 10000000 runs; a sweep has at most 1000000"},
        {R"({"scenario": "Veskar/payload-release.scn", "parameters": {"Veskar1.spin": [1], "Canister.swing": [5]},
            "until": 10})", ""},  // fine: the one control case
        {R"({"scenario": "Veskar/payload-release.scn", "parameters": {"Veskar1.spin": [1], "Canister.spin": [2]}})",
         "sweep.json: at /parameters/Canister.spin: another parameter sets this on the same docked whole"},
        {R"({"scenario": "no-such.scn", "parameters": {"step": [0.1]}})", "sweep.json: at /scenario: no-such.scn: no such scenario"},
        {R"({"scenario": "broken.scn", "parameters": {"step": [0.1]}})", "broken.scn:3: RPOS needs three numbers"},
        {"{\"scenario\": \"Veskar/payload-release.scn\",\n \"parameters\": {\"step\": [0.1,]}}", "sweep.json:2: not JSON"},
        {R"({"scenario": "Veskar/payload-release.scn", "parameters": {"step": [0.1]}, "untill": 5})",
         "sweep.json: at /untill: unknown key"},
    };
    file("broken.scn", "BEGIN_SHIPS\n  X:Payload\n  RPOS 1 2\n  END\nEND_SHIPS\n");
    for (const Case& c : cases) {
        const ProgramResult r = sweep(c.text, "out");
        // An empty message means the control case, which must run and exit 0.
        if (*c.message == 0) {
            EXPECT_EQ(r.exitCode, 0) << r.output;
        } else {
            EXPECT_EQ(r.exitCode, 1) << c.text;
            EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
            // Refused before any run: the output folder is never even created.
            EXPECT_FALSE(fs::exists(dir_ / "out")) << c.text;
        }
        // The control case does create the folder, so it is removed before the next case.
        fs::remove_all(dir_ / "out");
    }
    // A folder with results that are not this program's sweep's is not written into.
    fs::create_directories(dir_ / "theirs");
    // A sweep.csv that this program did not write must stop the sweep and stay untouched.
    std::ofstream(dir_ / "theirs" / "sweep.csv") << "mine\n";
    const ProgramResult r = sweep(kSpins, "theirs");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("not overwritten"), std::string::npos) << r.output;
    EXPECT_EQ(readFile(dir_ / "theirs" / "sweep.csv"), "mine\n");
}

TEST_F(Sweep, CommandLineMistakesGiveTheUsage)
{
    // Each command lacks --out, gives a shard number above the shard count or not a number, zero
    // jobs, an option sweep does not take, or a merge without --out. Every one must give exit 2
    // and the usage line.
    for (const char* args : {"sweep", "sweep s.json", "sweep s.json --out o --shard 3/2", "sweep s.json --out o --shard x",
                             "sweep s.json --out o --jobs 0", "sweep s.json --out o --json", "sweep merge a"}) {
        const ProgramResult r = runProgram(args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_NE(r.output.find("usage: veskar-sim [--root DIR] sweep FILE --out DIR"), std::string::npos) << r.output;
    }
}

// A process of the sweep into `out`, found by the folder on its command line and the name
// it goes by ("sweep run 2", "sweep spawner"): the test plays the crash.
pid_t sweepProcess(const fs::path& out, const std::string& name)
{
    // In /proc, cmdline holds the arguments separated by NUL bytes, so matching "--out", NUL, the
    // path and NUL requires the path to be the whole argument after --out. comm is the name the
    // process set, ending in a line break. The kernel keeps only 15 bytes of that name, so a
    // longer name never matches. A process that ends mid-scan just reads as empty. The folder name
    // is the process id; 0 means none was found.
    for (const auto& e : fs::directory_iterator("/proc")) {
        const std::string cmd = readFile(e.path() / "cmdline");
        const std::string comm = readFile(e.path() / "comm");
        if (cmd.find(std::string("--out") + '\0' + out.string() + '\0') != std::string::npos &&
            comm == name + "\n")
            return static_cast<pid_t>(std::atoi(e.path().filename().c_str()));
    }
    return 0;
}

TEST_F(Sweep, RunsThatFailOrCrashAreErrorRowsAndTheOthersGoOn)
{
    // Run 2, a long one, is killed as the kernel kills a process out of memory (SIGKILL: a
    // sanitizer's handler would turn SIGSEGV into an exit status, depending on when it came);
    // runs 3 and 4 put the tether's own
    // centre of gravity below the ground, which the sweep refuses to run.
    const std::string text = R"({"scenario": "Veskar/payload-release.scn", "until": 1000,
      "parameters": {"Veskar1.altitude": [400, 0.1], "step": [0.1, 0.001]}})";
    // With two jobs, run 2 is already going while run 1 runs.
    ProgramProcess p({"sweep", file("sweep.json", text).string(), "--out", (dir_ / "out").string(), "--jobs", "2"},
                     dir_ / "errors.txt", false);
    pid_t crash = 0;
    // The lookup runs inside the poll, so `crash` holds the process id once it appears.
    ASSERT_TRUE(waitUntil([&] { return (crash = sweepProcess(dir_ / "out", "sweep run 2")) != 0; }, std::chrono::seconds(60)));
    ::kill(crash, SIGKILL);
    const auto status = p.waitAtMost(std::chrono::seconds(120));
    // The sweep itself exits normally, with 1 because some rows are errors, rather than dying with
    // its run.
    ASSERT_TRUE(status && WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 1) << readFile(dir_ / "errors.txt");
    const json rows = json::parse(readFile(dir_ / "out" / "sweep.json"))["rows"];
    // All four rows are written: the killed run becomes an error row and the other runs go on.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0]["status"], "ok");
    EXPECT_EQ(rows[1]["status"], "error");
    EXPECT_NE(rows[1]["message"].get<std::string>().find("the run's process was killed by SIGKILL"), std::string::npos)
        << rows[1];
    for (const std::size_t i : {2u, 3u}) {
        EXPECT_EQ(rows[i]["status"], "error");
        EXPECT_EQ(rows[i]["message"], "the changes put 'Veskar1' below the Earth's surface") << rows[i];
    }
    // The CSV carries the same status and message as the JSON.
    EXPECT_NE(readFile(dir_ / "out" / "sweep.csv").find(",error,the run's process was killed by SIGKILL"), std::string::npos);
}

TEST_F(Sweep, ALostSpawnerEndsTheSweepWithAnErrorAndResumeFinishesIt)
{
    // The process the runs are forked from, killed as the system would kill it: the sweep
    // says so and ends with the rows done kept.
    const std::string text = R"({"scenario": "Veskar/payload-release.scn", "until": 300,
      "parameters": {"Veskar1.spin": [0.7, 0.8, 0.9, 1.0], "step": [0.1, 0.02]}})";
    ProgramProcess p({"sweep", file("sweep.json", text).string(), "--out", (dir_ / "out").string(), "--jobs", "1"},
                     dir_ / "errors.txt", false);
    // Wait until at least one row is on disk, so some rows are kept when the spawner is lost.
    ASSERT_TRUE(waitUntil([&] { return fs::exists(dir_ / "out" / "runs") && rowsIn("out") >= 1; },
                          std::chrono::seconds(60)));
    const pid_t spawner = sweepProcess(dir_ / "out", "sweep spawner");
    ASSERT_NE(spawner, 0);
    ::kill(spawner, SIGKILL);
    const auto status = p.waitAtMost(std::chrono::seconds(60));
    ASSERT_TRUE(status && WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 1);
    EXPECT_NE(readFile(dir_ / "errors.txt").find("their spawner is gone"), std::string::npos)
        << readFile(dir_ / "errors.txt");
    const std::size_t kept = rowsIn("out");
    // Eight rows would mean the sweep finished before the kill, and nothing would have been
    // tested.
    ASSERT_LT(kept, 8u) << "the sweep ended before the spawner was lost";
    EXPECT_FALSE(fs::exists(dir_ / "out" / "sweep.csv"));
    const ProgramResult resumed = runProgram("sweep " + shellWord((dir_ / "sweep.json").string()) + " --out " +
                                             shellWord((dir_ / "out").string()) + " --resume");
    ASSERT_EQ(resumed.exitCode, 0) << resumed.output;
    // The resume completes the sweep with all eight runs.
    EXPECT_EQ(json::parse(readFile(dir_ / "out" / "sweep.json"))["runs"], 8);
}

}  // namespace
