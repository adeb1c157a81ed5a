// The checks before any request is looked at, and the page's files' confinement, without a
// server.

#include <filesystem>

#include <gtest/gtest.h>

#include "app/web/request_guard.h"
#include "app/web/static_files.h"
#include "app/web/token.h"
#include "tests/support/test_tree.h"

using app::web::RequestFacts;
using app::web::Served;

namespace {

// Two served settings that share port 8123 and the token. One is bound to loopback and one to the
// all-addresses address, so the Host cases can compare how each bind changes what servedHost
// accepts.
const Served kLoopback{"127.0.0.1", 8123, "secret-token"};
const Served kEverywhere{"0.0.0.0", 8123, "secret-token"};

// One Host header case: the header text, the address, port and token the server was started with,
// and whether servedHost must accept the header.
struct HostCase {
    const char* host;
    Served served;
    bool accepted;
};

class ServedHost : public testing::TestWithParam<HostCase> {};

}  // namespace

// Each case is checked on its own, and the host text is printed on failure so the failing case is
// named.
TEST_P(ServedHost, OnlyTheAddressServedAndItsPort)
{
    EXPECT_EQ(app::web::servedHost(GetParam().host, GetParam().served), GetParam().accepted) << GetParam().host;
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, ServedHost,
    testing::Values(HostCase{"127.0.0.1:8123", kLoopback, true}, HostCase{"localhost:8123", kLoopback, true},
                    HostCase{"LOCALHOST:8123", kLoopback, true}, HostCase{"127.0.0.1:8124", kLoopback, false},
                    HostCase{"127.0.0.1", kLoopback, false}, HostCase{"attacker.example:8123", kLoopback, false},
                    HostCase{"127.0.0.2:8123", kLoopback, false}, HostCase{"", kLoopback, false},
                    HostCase{"[::1]:8123", kLoopback, false}, HostCase{"[::1]:8123", Served{"::1", 8123, ""}, true},
                    HostCase{"localhost:8123", Served{"::1", 8123, ""}, true},
                    HostCase{"192.168.1.20:8123", kEverywhere, true}, HostCase{"[fe80::1]:8123", kEverywhere, true},
                    HostCase{"attacker.example:8123", kEverywhere, false},
                    HostCase{"localhost:8123", Served{"192.168.1.20", 8123, ""}, false},
                    HostCase{"[::1:8123", Served{"::1", 8123, ""}, false}));

// The good request passes every check. Each later case starts from a fresh copy of it and breaks
// one fact, so the status shows which check caught it.
TEST(RequestGuard, EachCheckInItsOrder)
{
    // Reduces refusal() to a status: 200 stands for no refusal, otherwise the refusal's own
    // status.
    const auto status = [](RequestFacts r) {
        const auto refusal = app::web::refusal(r, kLoopback);
        return refusal ? refusal->status : 200;
    };
    const RequestFacts good{"POST", 20, "127.0.0.1:8123", std::nullopt, "secret-token"};
    EXPECT_EQ(status(good), 200);
    RequestFacts r = good;
    // A target length of 2049 is refused with 414 although every other fact of the request is
    // good.
    r.targetLength = 2049;
    EXPECT_EQ(status(r), 414);
    // The comma operator puts r back to the good request before one field is changed, so faults
    // never pile up from case to case. A missing Host gives 403.
    r = good, r.host.reset();
    EXPECT_EQ(status(r), 403);
    r = good, r.token.reset();
    EXPECT_EQ(status(r), 401);
    // The token is compared whole and by exact characters. A one-letter case change and a longer
    // string with the right prefix both get 401.
    r = good, r.token = "secret-tokeN";
    EXPECT_EQ(status(r), 401);
    r = good, r.token = "secret-token-and-more";
    EXPECT_EQ(status(r), 401);
    // An Origin of the served address or of localhost on the same port passes. The same host and
    // port under https is refused like a foreign origin.
    r = good, r.origin = "http://127.0.0.1:8123";
    EXPECT_EQ(status(r), 200);
    r = good, r.origin = "http://localhost:8123";
    EXPECT_EQ(status(r), 200);
    r = good, r.origin = "https://127.0.0.1:8123";
    EXPECT_EQ(status(r), 403);
    r = good, r.origin = "http://attacker.example";
    EXPECT_EQ(status(r), 403);
    // On a GET the same foreign Origin that a POST is refused for passes.
    r = good, r.method = "GET", r.origin = "http://attacker.example";
    EXPECT_EQ(status(r), 200);  // a read changes nothing; the token guards it
}

TEST(Token, FreshHexOf256BitsComparedWhole)
{
    const std::string a = app::web::newToken(), b = app::web::newToken();
    // 64 lowercase hex characters is 32 bytes, which are the 256 bits the test name speaks of.
    EXPECT_EQ(a.size(), 64U);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(a, b);
    EXPECT_TRUE(app::web::sameToken(a, a));
    // sameToken must refuse a prefix, an extension and the empty string, so a comparison over only
    // the shorter length would fail here.
    EXPECT_FALSE(app::web::sameToken(a.substr(0, 63), a));
    EXPECT_FALSE(app::web::sameToken(a + "0", a));
    EXPECT_FALSE(app::web::sameToken("", a));
}

TEST(WebFiles, OnlyPlainPathsOfServedTypesWithinTheFolder)
{
    testing_support::ScratchTree scratch;
    scratch.write("Web/index.html", "<p>");
    scratch.write("Web/js/a.js", "");
    scratch.write("secret.js", "");
    scratch.write("Web/notes.txt", "");
    // A symlink inside the web folder points at a file outside it. webFile must refuse it even
    // though its name and type would be served.
    std::filesystem::create_symlink(scratch.path() / "secret.js", scratch.path() / "Web" / "out.js");
    const std::filesystem::path web = app::web::webFolder(scratch.path());

    ASSERT_TRUE(app::web::webFile(web, "index.html"));
    EXPECT_EQ(app::web::webFile(web, "index.html")->contentType, "text/html; charset=utf-8");
    EXPECT_TRUE(app::web::webFile(web, "js/a.js"));
    // Refused here: parent steps, even ones that lead back inside; "." segments; absolute paths;
    // empty segments; backslashes; the symlink; an unserved type; a missing file; a directory; and
    // the empty path.
    for (const char* refused : {"../secret.js", "js/../index.html", "./index.html", "/index.html", "js//a.js",
                                "js\\a.js", "out.js", "notes.txt", "missing.js", "js", ""})
        EXPECT_FALSE(app::web::webFile(web, refused)) << refused;
}
