// What a terminal may be sent: well-formed UTF-8 with no character it acts on.
#pragma once

#include <algorithm>
#include <string>

namespace testing_support {

// True when `s` is well-formed UTF-8 (lead bytes C2..F4) holding no C0 control but the
// line end, no DEL and no C1 control (U+0080..U+009F).
inline bool terminalSafe(const std::string& s)
{
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if ((c < 0x20 && c != '\n') || c == 0x7F || (c >= 0x80 && c < 0xC2) || c > 0xF4)
            return false;
        if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) < 0xA0)
            return false;  // U+0080..U+009F
        const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        if (i + n > s.size())
            return false;
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += n - 1;
    }
    return true;
}

// The longest line of `s` [bytes].
inline std::size_t longestLine(const std::string& s)
{
    std::size_t longest = 0, start = 0;
    for (std::size_t end; start <= s.size(); start = end + 1) {
        end = s.find('\n', start);
        if (end == std::string::npos)
            end = s.size();
        longest = std::max(longest, end - start);
    }
    return longest;
}

}  // namespace testing_support
