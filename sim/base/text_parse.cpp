/*
 * Small text helpers for the host's readers: trimming, case folding, splitting into words
 * (optionally with double-quoted words) and strict number parsing, where a word must be wholly one
 * number and may start with a single '+'. Every character test casts to unsigned char first,
 * because a negative char passed to the <cctype> functions is undefined.
 */
#include "sim/base/text_parse.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace sim {

void dropByteOrderMark(std::string& firstLine)
{
    // Only one mark at the very start is removed, and a line shorter than the mark is left as it
    // is.
    if (std::string_view(firstLine).substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark)
        firstLine.erase(0, kUtf8ByteOrderMark.size());
}

std::string_view trim(std::string_view s)
{
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string toLower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b)
{
    // Sizes are compared first, so strings of different lengths are never lowered.
    return a.size() == b.size() && toLower(a) == toLower(b);
}

std::vector<std::string_view> splitWords(std::string_view s)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
        const std::size_t start = i;
        while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
        // Runs of spaces at either end or between words give no empty words, and an all-space
        // string gives no words.
        if (i > start)
            words.push_back(s.substr(start, i - start));
    }
    return words;
}

std::string singleSpaced(std::string_view s)
{
    std::string out;
    for (const std::string_view w : splitWords(s)) {
        // Words are joined by one space, so " a \t  b " gives "a b".
        if (!out.empty())
            out += ' ';
        out += w;
    }
    return out;
}

std::optional<std::vector<std::string>> splitQuoted(std::string_view s)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (i < s.size()) {
        while (i < s.size() && isSpace(s[i]))
            ++i;
        if (i >= s.size())
            break;
        // A quoted word keeps its inner spaces and may be empty. It ends at the next quote even
        // when no space follows, so "a"b gives a and b.
        if (s[i] == '"') {
            const auto close = s.find('"', i + 1);
            // An unclosed quote fails the whole line.
            if (close == std::string_view::npos)
                return std::nullopt;
            words.emplace_back(s.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            // A quote inside a bare word stays part of that word.
            const std::size_t start = i;
            while (i < s.size() && !isSpace(s[i]))
                ++i;
            words.emplace_back(s.substr(start, i - start));
        }
    }
    return words;
}

namespace {

// A number's one sign: a leading '+' dropped (from_chars takes '-' alone), and nothing for
// a second sign after it, as in "+-1", which from_chars would read as -1.
std::optional<std::string_view> withoutPlus(std::string_view word)
{
    if (word.empty() || word.front() != '+')
        return word;
    word.remove_prefix(1);
    if (!word.empty() && (word.front() == '-' || word.front() == '+'))
        return std::nullopt;
    return word;
}

}  // namespace

std::optional<double> parseDouble(std::string_view rawWord)
{
    const auto unsignedWord = withoutPlus(rawWord);
    if (!unsignedWord)
        return std::nullopt;
    const std::string_view word = *unsignedWord;
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The word must be consumed whole. Infinities, NaN and out-of-range values such as 1e400 are
    // refused, and "+" alone becomes empty and fails.
    if (word.empty() || ec != std::errc() || ptr != word.data() + word.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<long> parseInt(std::string_view rawWord)
{
    const auto unsignedWord = withoutPlus(rawWord);
    if (!unsignedWord)
        return std::nullopt;
    const std::string_view word = *unsignedWord;
    long value = 0;
    const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // An integer beyond the range of long fails with result_out_of_range.
    if (word.empty() || ec != std::errc() || ptr != word.data() + word.size())
        return std::nullopt;
    return value;
}

std::optional<std::vector<double>> parseNumbers(std::string_view s, std::size_t n)
{
    const auto words = splitWords(s);
    // Exactly n words are required: "1 2 3" gives three values for n = 3 and nothing for n = 2.
    if (words.size() != n)
        return std::nullopt;
    std::vector<double> values;
    values.reserve(n);
    for (auto w : words) {
        const auto v = parseDouble(w);
        if (!v)
            return std::nullopt;
        values.push_back(*v);
    }
    return values;
}

}  // namespace sim
