// Text taken from a file (a name, a value, a path built from names, a module's text) as a
// terminal, an error message or a text report shows it. Such text may hold anything: bytes
// a terminal acts on (escape sequences, a bell, a C1 control such as 0x9B, which some
// terminals read as the start of a sequence, raw or encoded as UTF-8 C2 9B), bytes that
// are no UTF-8, and any length up to a whole line of a file. Every such text reaches a
// person through shownText, which makes all of these visible and cuts it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sim {

// Bytes of input that a quotation in an error message shows at most (excerpt()).
inline constexpr std::size_t kExcerptLength = 40;
// Bytes of one text (a name, a value, a line a module writes) that a report or the
// terminal view shows at most.
inline constexpr std::size_t kShownTextLength = 200;
// Bytes of a whole message (an error naming its file and line) shown at most.
inline constexpr std::size_t kShownMessageLength = 2000;

// How the bytes from 0x80 up are shown.
enum class NonAscii {
    Utf8,     // well-formed UTF-8 characters from U+00A0 up kept; any other such byte escaped
    Escaped,  // every such byte escaped: the file's bytes as they are, whatever their encoding
};

// `text` with each C0 control (0x00-0x1F), DEL (0x7F), C1 control (0x80-0x9F as a byte,
// and U+0080-U+009F as UTF-8, C2 80-C2 9F) and each byte that is no part of well-formed
// UTF-8 written as \xNN (two upper-case hex digits a byte); a backslash stays itself.
// Cut after at most `maxBytes` bytes of `text`, never inside a character, and then ending
// in "...". The result is valid UTF-8 without a control character, at most
// 4 * maxBytes + 3 bytes long. Shown again with room for all of it, shown text is
// unchanged, so that a message built of shown parts may safely be shown as a whole.
std::string shownText(std::string_view text, std::size_t maxBytes, NonAscii nonAscii = NonAscii::Utf8);

// Input quoted in an error message: in single quotes, cut to kExcerptLength bytes, every
// byte outside printable ASCII as \xNN.
std::string excerpt(std::string_view text);

}  // namespace sim
