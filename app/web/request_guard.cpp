/*
 * Decides whether a request may reach the web view, working from plain strings. refusal runs four
 * checks in order and returns the first failure as a status and message: the URL length, then the
 * Host header (through servedHost), then the token, then the Origin of any method other than GET
 * and HEAD. servedHost lowers both sides, splits the header into name and port, and compares them
 * with what is served.
 */
#include "app/web/request_guard.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>

#include "app/web/token.h"

namespace app::web {

namespace {

std::string lowered(std::string text)
{
    // The cast through unsigned char keeps std::tolower defined for bytes above 127, so host names
    // compare case-insensitively.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// An address literal without brackets: "127.0.0.1", "::1".
bool isAddressLiteral(const std::string& name)
{
    unsigned char bytes[16];
    return inet_pton(AF_INET, name.c_str(), bytes) == 1 || inet_pton(AF_INET6, name.c_str(), bytes) == 1;
}

bool listensEverywhere(const std::string& address)
{
    return address == "0.0.0.0" || address == "::";
}

// The name and port of a Host header ("name:port", "[v6]:port"); the port 80 when absent.
bool splitHost(const std::string& host, std::string& name, std::string& port)
{
    std::size_t colon = std::string::npos;
    // A bracketed IPv6 literal: "[::1]:8080" gives name "::1" and port "8080". Anything other than
    // a colon after the bracket makes the header malformed.
    if (!host.empty() && host.front() == '[') {
        const std::size_t close = host.find(']');
        if (close == std::string::npos)
            return false;
        name = host.substr(1, close - 1);
        if (close + 1 < host.size() && host[close + 1] != ':')
            return false;
        colon = close + 1 < host.size() ? close + 1 : std::string::npos;
    } else {
        // Without brackets the last colon splits the header: "localhost:8080" gives "localhost"
        // and "8080", and "localhost" alone gives port 80.
        colon = host.rfind(':');
        name = host.substr(0, colon);
    }
    port = colon == std::string::npos ? "80" : host.substr(colon + 1);
    return !name.empty();
}

}  // namespace

bool isLoopback(const std::string& address)
{
    unsigned char bytes[16];
    if (inet_pton(AF_INET, address.c_str(), bytes) == 1)
        return bytes[0] == 127;
    if (inet_pton(AF_INET6, address.c_str(), bytes) == 1)
        return std::all_of(bytes, bytes + 15, [](unsigned char b) { return b == 0; }) && bytes[15] == 1;
    return lowered(address) == "localhost";
}

bool servedHost(const std::string& host, const Served& served)
{
    std::string name, port;
    if (!splitHost(lowered(host), name, port) || port != std::to_string(served.port))
        return false;
    if (name == lowered(served.address))
        return true;
    if (name == "localhost")
        return isLoopback(served.address);
    // Only text that inet_pton parses is accepted when listening on every address, so a DNS name
    // never passes this branch.
    return listensEverywhere(served.address) && isAddressLiteral(name);
}

std::optional<Refusal> refusal(const RequestFacts& request, const Served& served)
{
    if (request.targetLength > kLongestTarget)
        return Refusal{414, "the URL is longer than 2048 bytes"};
    if (!request.host || !servedHost(*request.host, served))
        return Refusal{403, "the Host header does not name the address served"};
    if (!request.token || !sameToken(*request.token, served.token))
        return Refusal{401, "the token is missing or wrong (token= in the URL, or the X-Veskar-Token header)"};
    if (request.method != "GET" && request.method != "HEAD" && request.origin &&
        !servedHost(request.origin->starts_with("http://") ? request.origin->substr(7) : std::string("\x01"), served))
        return Refusal{403, "the Origin is not the page served here"};
    return std::nullopt;
}

}  // namespace app::web
