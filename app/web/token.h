// The web view's access token: fresh for each run, handed out only in the URL printed on
// standard output, and compared in constant time.
#pragma once

#include <string>
#include <string_view>

namespace app::web {

// 256 bits from std::random_device, as 64 lower-case hex digits.
std::string newToken();

// Whether `given` is `expected`, in a time that depends on the lengths alone.
bool sameToken(std::string_view given, std::string_view expected);

}  // namespace app::web
