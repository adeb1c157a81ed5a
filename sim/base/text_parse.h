// Small helpers for the host's line-oriented text formats.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/base/shown_text.h"  // excerpt(), for the messages of every reader

namespace sim {

// A text file may begin with the UTF-8 byte-order mark, EF BB BF; every reader skips it.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
// Removes the byte-order mark from the start of a file's first line, if it is there.
void dropByteOrderMark(std::string& firstLine);

std::string_view trim(std::string_view s);
std::string toLower(std::string_view s);
bool equalsIgnoreCase(std::string_view a, std::string_view b);
// Whitespace-separated words.
std::vector<std::string_view> splitWords(std::string_view s);
// The words of a value joined by one space each: a value of several words means the same
// however many spaces or tabs stand between them ("Orbiting  Earth" is "Orbiting Earth").
std::string singleSpaced(std::string_view s);
// Whitespace-separated words, where a word in double quotes may hold spaces (the quotes
// are dropped). Nothing when a quote is left open.
std::optional<std::vector<std::string>> splitQuoted(std::string_view s);
// A whole word as a finite double; nothing on any trailing character or overflow. A number
// has one sign at most: "+-0", "-+1", "--1" and "++1" are none.
std::optional<double> parseDouble(std::string_view word);
std::optional<long> parseInt(std::string_view word);
// Exactly `n` numbers separated by whitespace.
std::optional<std::vector<double>> parseNumbers(std::string_view s, std::size_t n);

}  // namespace sim
