// The checks every request to the web view passes before it is looked at: size of its
// URL, the token, the Host header (against DNS rebinding: a page of another site whose
// name was pointed at this address), and, for a request that changes something, its
// Origin. Plain values in, a refusal out, so that it is tested without a server.
#pragma once

#include <optional>
#include <string>

namespace app::web {

constexpr std::size_t kLongestTarget = 2048;        // the request's URL [bytes]
constexpr std::size_t kLargestBody = 64 * 1024;     // a request's body [bytes]

// Where the server listens.
struct Served {
    std::string address;  // as given to --listen: "127.0.0.1", "::1", "0.0.0.0"...
    int port = 0;
    std::string token;
};

struct RequestFacts {
    std::string method;
    std::size_t targetLength = 0;  // the URL as requested, path and query [bytes]
    std::optional<std::string> host;    // the Host header
    std::optional<std::string> origin;  // the Origin header
    std::optional<std::string> token;   // from the query's token= or the X-Veskar-Token header
};

struct Refusal {
    int status = 0;
    std::string message;
};

// Why the request is refused; nothing when it may go on.
std::optional<Refusal> refusal(const RequestFacts& request, const Served& served);

// Whether the Host header names what is served: the address and port, "localhost" with
// the port on a loopback address, and any address literal with the port when listening on
// every address (a name there could be anybody's).
bool servedHost(const std::string& host, const Served& served);

// Whether `address` is a loopback address (127.0.0.0/8, ::1, "localhost").
bool isLoopback(const std::string& address);

}  // namespace app::web
