// How text from a file is shown: every control character and every byte that is no
// UTF-8 as \xNN, cut to a length, for every kind of hostile text.

#include <string>

#include <gtest/gtest.h>

#include "sim/base/shown_text.h"
#include "tests/support/terminal_text.h"

namespace {

using sim::NonAscii;
using testing_support::terminalSafe;

// One input with its byte limit and the output expected in each mode: asUtf8 is compared with the
// call that names no mode, escaped with the call that asks for NonAscii::Escaped.
struct ShownCase {
    const char* what;
    std::string text;
    std::size_t maxBytes;
    std::string asUtf8;   // NonAscii::Utf8
    std::string escaped;  // NonAscii::Escaped
};

// GoogleTest prints a parameter through a PrintTo found beside its type, so a failing case is
// named by its description instead of a dump of up to 60 KB of text.
void PrintTo(const ShownCase& c, std::ostream* os)
{
    *os << c.what;
}

class ShownText : public testing::TestWithParam<ShownCase> {};

TEST_P(ShownText, EscapesEveryControlAndCuts)
{
    const ShownCase& c = GetParam();
    const std::string utf8 = sim::shownText(c.text, c.maxBytes);
    const std::string escaped = sim::shownText(c.text, c.maxBytes, NonAscii::Escaped);
    EXPECT_EQ(utf8, c.asUtf8);
    EXPECT_EQ(escaped, c.escaped);
    // Both outputs must pass terminalSafe and stay within 4 characters for each kept byte plus the
    // three dots: with a limit of 4, four bytes shown as \x1B give 16 characters, plus "..." makes
    // 19 = 4 * 4 + 3.
    for (const std::string& shown : {utf8, escaped}) {
        EXPECT_TRUE(terminalSafe(shown)) << shown;
        EXPECT_LE(shown.size(), 4 * c.maxBytes + 3);
    }
    // Only uncut text is shown again: a cut output carries "..." and may exceed 4 * maxBytes, so
    // showing it again would cut it once more. A backslash passes through unchanged, so "\xNN"
    // text shows as itself.
    if (c.text.size() <= c.maxBytes) {  // shown again, shown text stays as it is
        EXPECT_EQ(sim::shownText(utf8, 4 * c.maxBytes), utf8);
    }
}

const std::string kBig(60 * 1024, 'V');

std::string times(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// In "a\x9B" "31m" the literal is split because a hex escape takes every hex digit after it, and
// "3" and "1" are hex digits. With a limit of 4, "abc" plus the two-byte é differ by mode: the
// UTF-8 mode keeps the whole character or none of it, so it gives "abc...". The escaped mode shows
// single bytes, so \xC3 fills the fourth byte. C1 controls are escaped even when they arrive as
// valid UTF-8 (C2 9B).
INSTANTIATE_TEST_SUITE_P(
    Hostile, ShownText,
    testing::Values(
        ShownCase{"plain", "Veskar1", 40, "Veskar1", "Veskar1"},
        ShownCase{"a backslash stays", "a\\x1B", 40, "a\\x1B", "a\\x1B"},
        ShownCase{"an escape sequence", "A\x1B[2J\x1B]0;x\x07", 40, "A\\x1B[2J\\x1B]0;x\\x07", "A\\x1B[2J\\x1B]0;x\\x07"},
        ShownCase{"a bell and a tab", "\x07\t", 40, "\\x07\\x09", "\\x07\\x09"},
        ShownCase{"DEL", "a\x7F", 40, "a\\x7F", "a\\x7F"},
        ShownCase{"a raw C1 control", "a\x9B" "31m", 40, "a\\x9B31m", "a\\x9B31m"},
        ShownCase{"a C1 control in UTF-8", "a\xC2\x9B" "31m\xC2\x85", 40, "a\\xC2\\x9B31m\\xC2\\x85",
                  "a\\xC2\\x9B31m\\xC2\\x85"},
        ShownCase{"UTF-8 letters", "caf\xC3\xA9 \xC2\xA0\xE2\x82\xAC", 40, "caf\xC3\xA9 \xC2\xA0\xE2\x82\xAC",
                  "caf\\xC3\\xA9 \\xC2\\xA0\\xE2\\x82\\xAC"},
        ShownCase{"Windows-1252 bytes, no UTF-8", "caf\xE9\xB0", 40, "caf\\xE9\\xB0", "caf\\xE9\\xB0"},
        ShownCase{"a cut sequence", "a\xE2\x82", 40, "a\\xE2\\x82", "a\\xE2\\x82"},
        ShownCase{"an overlong slash", "\xC0\xAF", 40, "\\xC0\\xAF", "\\xC0\\xAF"},
        ShownCase{"a surrogate", "\xED\xA0\x80", 40, "\\xED\\xA0\\x80", "\\xED\\xA0\\x80"},
        ShownCase{"beyond U+10FFFF", "\xF4\x90\x80\x80", 40, "\\xF4\\x90\\x80\\x80", "\\xF4\\x90\\x80\\x80"},
        ShownCase{"a NUL", std::string("a\0b", 3), 40, "a\\x00b", "a\\x00b"},
        ShownCase{"exactly the length", "abcd", 4, "abcd", "abcd"},
        ShownCase{"one byte over", "abcde", 4, "abcd...", "abcd..."},
        ShownCase{"not cut inside a character", "abc\xC3\xA9", 4, "abc...", "abc\\xC3..."},
        ShownCase{"escapes count as the bytes they stand for", "\x1B\x1B\x1B\x1B\x1B", 4, "\\x1B\\x1B\\x1B\\x1B...",
                  "\\x1B\\x1B\\x1B\\x1B..."},
        ShownCase{"60 KB", kBig, 200, std::string(200, 'V') + "...", std::string(200, 'V') + "..."},
        ShownCase{"60 KB of escapes", std::string(60 * 1024, '\x9B'), 40, times("\\x9B", 40) + "...",
                  times("\\x9B", 40) + "..."}));

}  // namespace
