#include <gtest/gtest.h>

#include "sim/base/text_parse.h"

TEST(TextParse, NumbersAcceptOnlyWholeFiniteWords)
{
    EXPECT_EQ(sim::parseDouble("1.5e3"), 1500.0);
    EXPECT_EQ(sim::parseDouble("+2"), 2.0);
    EXPECT_EQ(sim::parseDouble("-0.25"), -0.25);
    for (const char* bad : {"", "1.5x", "x", "1e999", "nan", "inf", "1,5", "++1"})
        EXPECT_FALSE(sim::parseDouble(bad)) << bad;
    EXPECT_EQ(sim::parseInt("42"), 42);
    EXPECT_FALSE(sim::parseInt("4.2"));
    EXPECT_FALSE(sim::parseNumbers("1 2", 3));
    EXPECT_EQ(sim::parseNumbers("  1\t2  3 ", 3), (std::vector<double>{1, 2, 3}));
}

TEST(TextParse, ExcerptsAreShortQuotedAndEscaped)
{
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
