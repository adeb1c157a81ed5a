#include "sim/base/shown_text.h"

namespace sim {

namespace {

// The length of the well-formed UTF-8 sequence at the start of `s` (shortest form, no
// surrogate, at most U+10FFFF); 0 when there is none.
std::size_t utf8Length(std::string_view s)
{
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const auto continuation = [&](std::size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
    const unsigned char lead = b(0);
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!continuation(1) || !continuation(2))
            return 0;
        if ((lead == 0xE0 && b(1) < 0xA0) || (lead == 0xED && b(1) >= 0xA0))  // overlong, surrogate
            return 0;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!continuation(1) || !continuation(2) || !continuation(3))
            return 0;
        if ((lead == 0xF0 && b(1) < 0x90) || (lead == 0xF4 && b(1) >= 0x90))  // overlong, beyond U+10FFFF
            return 0;
        return 4;
    }
    return 0;
}

void appendEscaped(std::string& out, std::string_view bytes)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        out += {'\\', 'x', kHex[c >> 4], kHex[c & 0xF]};
    }
}

}  // namespace

std::string shownText(std::string_view text, std::size_t maxBytes, NonAscii nonAscii)
{
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t n = 1;  // the bytes shown as one: a character, or a single byte escaped
        bool keep = c >= 0x20 && c < 0x7F;
        if (c >= 0x80 && nonAscii == NonAscii::Utf8) {
            n = utf8Length(text.substr(i));
            // U+0080..U+009F, the C1 controls, are C2 80..C2 9F.
            keep = n > 0 && !(c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0);
            n = n == 0 ? 1 : n;
        }
        if (i + n > maxBytes)
            break;
        if (keep)
            out += text.substr(i, n);
        else
            appendEscaped(out, text.substr(i, n));
        i += n;
    }
    if (i < text.size())
        out += "...";
    return out;
}

std::string excerpt(std::string_view text)
{
    return "'" + shownText(text, kExcerptLength, NonAscii::Escaped) + "'";
}

}  // namespace sim
