// The host's interface takes some texts it only reads (custom command labels, for one)
// as `char*`, as the real host declares them; tests hand it literals through this.
#pragma once

namespace testing_support {

inline char* hostText(const char* text)
{
    return const_cast<char*>(text);
}

}  // namespace testing_support
