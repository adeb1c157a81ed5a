/*
 * Checks the text helpers that the readers share against fixed words. Numbers parse only when the
 * whole word is one finite number with at most one sign, and parseNumbers also needs the exact
 * count. Excerpts are quoted, escaped and cut after 40 source bytes. Runs of blanks collapse to
 * single spaces, and one leading byte order mark is dropped.
 */
#include <gtest/gtest.h>

#include "sim/base/text_parse.h"

TEST(TextParse, NumbersAcceptOnlyWholeFiniteWords)
{
    EXPECT_EQ(sim::parseDouble("1.5e3"), 1500.0);
    EXPECT_EQ(sim::parseDouble("+2"), 2.0);
    EXPECT_EQ(sim::parseDouble("-0.25"), -0.25);
    // "1e999" lies outside the range of a double, so it fails the finiteness rule. "1,5" shows
    // that a comma is never taken as a decimal point.
    for (const char* bad : {"", "1.5x", "x", "1e999", "nan", "inf", "1,5", "++1"})
        EXPECT_FALSE(sim::parseDouble(bad)) << bad;
    EXPECT_EQ(sim::parseInt("42"), 42);
    EXPECT_FALSE(sim::parseInt("4.2"));
    // Two numbers where three are asked for fail. Tabs and blanks at either end or between the
    // words do not.
    EXPECT_FALSE(sim::parseNumbers("1 2", 3));
    EXPECT_EQ(sim::parseNumbers("  1\t2  3 ", 3), (std::vector<double>{1, 2, 3}));
}

TEST(TextParse, ExcerptsAreShortQuotedAndEscaped)
{
    // The limit is 40 source bytes: 41 a's keep 40 and add "..." inside the quotes. An escaped
    // byte counts as one byte, so 39 a's plus the bell make 40, and "zzz" is cut. Bytes above 0x7F
    // are escaped as well.
    const struct {
        std::string text;
        std::string quoted;
    } cases[] = {
        {"", "''"},
        {"Mass = 12kg", "'Mass = 12kg'"},
        {std::string(40, 'a'), "'" + std::string(40, 'a') + "'"},
        {std::string(41, 'a'), "'" + std::string(40, 'a') + "...'"},
        {"a\tb\x1b[2J\x7f\n", "'a\\x09b\\x1B[2J\\x7F\\x0A'"},
        {std::string("nul\0end", 7), "'nul\\x00end'"},
        {"caf\xC3\xA9", "'caf\\xC3\\xA9'"},
        {std::string(39, 'a') + "\x07" + "zzz", "'" + std::string(39, 'a') + "\\x07...'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sim::excerpt(c.text), c.quoted);
}

// A number has one sign at most, in every reader (they all parse with these).
TEST(TextParse, ANumberHasOneSignAtMost)
{
    for (const char* bad : {"+-0", "-+1", "--1", "++1", "+-1e3", "-+0.5", "+", "-", "+ 1", "+-inf", "-nan"}) {
        EXPECT_FALSE(sim::parseDouble(bad)) << bad;
        EXPECT_FALSE(sim::parseInt(bad)) << bad;
        EXPECT_FALSE(sim::parseNumbers(std::string("1 ") + bad + " 2", 3)) << bad;
    }
    const struct {
        const char* word;
        double value;
    } good[] = {{"+0", 0.0}, {"-0", -0.0}, {"+1", 1.0}, {"-1", -1.0}, {"+1e-3", 1e-3}, {"-2.5E+2", -250.0}};
    for (const auto& g : good) {
        EXPECT_EQ(sim::parseDouble(g.word), g.value) << g.word;
        // parseInt must accept a word exactly when its value is whole and it has no '.', 'e' or
        // 'E'. So "-2.5E+2" (-250) is refused, while "-0" is accepted.
        EXPECT_EQ(sim::parseInt(g.word).has_value(), g.value == static_cast<long>(g.value) &&
                                                         std::string(g.word).find_first_of(".eE") == std::string::npos)
            << g.word;
    }
}

TEST(TextParse, AValueMeansTheSameHoweverItsWordsAreSpaced)
{
    for (const char* spaced : {"Orbiting Earth", "Orbiting  Earth", "Orbiting\tEarth", " Orbiting \t Earth\t"})
        EXPECT_EQ(sim::singleSpaced(spaced), "Orbiting Earth") << spaced;
    EXPECT_EQ(sim::singleSpaced(" \t "), "");
    EXPECT_EQ(sim::singleSpaced("one"), "one");
}

TEST(TextParse, AByteOrderMarkIsDroppedAtTheStartOnly)
{
    const struct {
        std::string line, dropped;
    } cases[] = {
        {"\xEF\xBB\xBFMSHX1", "MSHX1"},
        {"\xEF\xBB\xBF", ""},
        {"MSHX1\xEF\xBB\xBF", "MSHX1\xEF\xBB\xBF"},
        {"\xEF\xBB", "\xEF\xBB"},
        {"\xEF\xBB\xBF\xEF\xBB\xBFx", "\xEF\xBB\xBFx"},  // one mark, once
    };
    // Each case is taken by copy because dropByteOrderMark changes its argument in place. The
    // two-byte prefix EF BB is kept, and of two marks only the first goes.
    for (auto c : cases) {
        sim::dropByteOrderMark(c.line);
        EXPECT_EQ(c.line, c.dropped);
    }
}
