// veskar-sim view as a program: its first line is the page's address, it serves there,
// and SIGTERM or SIGINT ends it with exit 0.

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <regex>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include "tests/support/program_process.h"
#include "tests/support/test_tree.h"

namespace {

// Parameterized by the signal number sent to stop the program.
class ViewProgram : public testing::TestWithParam<int> {};

}  // namespace

TEST_P(ViewProgram, PrintsTheAddressFirstServesThereAndAStopEndsItWithExitZero)
{
    testing_support::ScratchTree scratch;
    // Port 0 lets the program take any free port, and the real port is read back from the printed
    // address. stderr goes to err.txt so that failures can show it.
    ProgramProcess program({"view", "--port", "0"}, scratch.path() / "err.txt", true);
    ASSERT_TRUE(program.started());
    // The address must be the first line on stdout. The long wait covers startup on a loaded
    // machine, and on a timeout the program's stderr is printed.
    const std::optional<std::string> line = program.readLine(std::chrono::seconds(60));
    ASSERT_TRUE(line) << testing_support::readFile(scratch.path() / "err.txt");
    std::smatch m;
    // Group 1 is the port and group 2 the 64-hex-digit token. regex_match needs the whole line to
    // match, so nothing may come before or after them.
    ASSERT_TRUE(std::regex_match(*line, m, std::regex(R"(http://127\.0\.0\.1:([0-9]+)/\?token=([0-9a-f]{64}))"))) << *line;

    httplib::Client client("127.0.0.1", std::stoi(m[1]));
    client.set_read_timeout(20, 0);
    // The token in the query alone opens the API, and the state must name "Veskar1" as the focus.
    const auto state = client.Get(("/api/state?token=" + m[2].str()).c_str());
    ASSERT_TRUE(state);
    EXPECT_EQ(state->status, 200);
    EXPECT_NE(state->body.find("\"focus\":\"Veskar1\""), std::string::npos);
    // The same request without the token gets 401, which shows that the 200 above came from the
    // token.
    const auto refused = client.Get("/api/state");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 401);

    program.signal(GetParam());
    // A generous bound for a loaded machine; the stop itself takes a few tens of ms.
    const std::optional<int> status = program.waitAtMost(std::chrono::seconds(10));
    ASSERT_TRUE(status) << "still running after the signal";
    // WIFEXITED separates a normal exit from death by the signal itself, so exit 0 here means the
    // signal was handled and the program returned.
    ASSERT_TRUE(WIFEXITED(*status)) << *status;
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    const std::string err = testing_support::readFile(scratch.path() / "err.txt");
    // The stop must be reported on stderr, and a loopback bind must print no WARNING.
    EXPECT_NE(err.find("stopped by SIG"), std::string::npos) << err;
    EXPECT_EQ(err.find("WARNING"), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(Signals, ViewProgram, testing::Values(SIGTERM, SIGINT));

TEST(ViewProgramStop, AConnectionHeldOpenIdleDoesNotHoldTheStop)
{
    testing_support::ScratchTree scratch;
    ProgramProcess program({"view"}, scratch.path() / "err.txt", true);
    const std::optional<std::string> line = program.readLine(std::chrono::seconds(60));
    ASSERT_TRUE(line);
    // The last colon in the line is the one before the port, since the hex token holds none.
    // std::stoi stops at the '/' that follows the digits.
    const int port = std::stoi(line->substr(line->rfind(':') + 1));
    // A browser's spare connection: open, and nothing sent on it.
    const int idle = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The connection is accepted before any request. Nothing is ever sent on it, and the stop must
    // finish anyway.
    ASSERT_EQ(::connect(idle, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    program.signal(SIGTERM);
    // The idle socket is closed only after the wait, so the program has to exit while it is still
    // open.
    const std::optional<int> status = program.waitAtMost(std::chrono::seconds(10));
    ::close(idle);
    ASSERT_TRUE(status && WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_NE(testing_support::readFile(scratch.path() / "err.txt").find("stopped by SIGTERM"), std::string::npos);
}

TEST(ViewProgramInput, AMissingScenarioIsAnInputErrorAndABadPortAUsageError)
{
    testing_support::ScratchTree scratch;
    {
        ProgramProcess program({"view", "no-such.scn"}, scratch.path() / "err.txt", false);
        const std::optional<int> status = program.waitAtMost(std::chrono::seconds(60));
        ASSERT_TRUE(status && WIFEXITED(*status));
        // A scenario file that cannot be read gives exit 1, and the message names the file.
        EXPECT_EQ(WEXITSTATUS(*status), 1);
        EXPECT_NE(testing_support::readFile(scratch.path() / "err.txt").find("no-such.scn"), std::string::npos);
    }
    // A port above 65535, a negative port and a non-numeric port each give exit 2 and print the
    // usage line.
    for (const char* port : {"65536", "-1", "http"}) {
        ProgramProcess program({"view", "--port", port}, scratch.path() / "err.txt", false);
        const std::optional<int> status = program.waitAtMost(std::chrono::seconds(60));
        ASSERT_TRUE(status && WIFEXITED(*status)) << port;
        EXPECT_EQ(WEXITSTATUS(*status), 2) << port;
        EXPECT_NE(testing_support::readFile(scratch.path() / "err.txt").find("usage: veskar-sim"), std::string::npos) << port;
    }
}

TEST(ViewProgramInput, AnAddressOtherThanLoopbackIsWarnedOfLoudly)
{
    testing_support::ScratchTree scratch;
    ProgramProcess program({"view", "--listen", "0.0.0.0"}, scratch.path() / "err.txt", true);
    const std::optional<std::string> line = program.readLine(std::chrono::seconds(60));
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->starts_with("http://0.0.0.0:")) << *line;
    EXPECT_NE(testing_support::readFile(scratch.path() / "err.txt").find("WARNING: serving on 0.0.0.0"), std::string::npos);
    // The warning does not change the stop: a SIGTERM still ends the program with exit 0.
    program.signal(SIGTERM);
    const std::optional<int> status = program.waitAtMost(std::chrono::seconds(10));
    ASSERT_TRUE(status && WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
}
