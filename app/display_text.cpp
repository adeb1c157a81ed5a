/*
 * Prepares text of unknown encoding for display as UTF-8. Text that already validates as UTF-8 is
 * kept as it is, and anything else is read as Windows-1252. escapedControls then writes control
 * bytes as \xNN escapes.
 */
#include "app/display_text.h"

#include <cstdio>

#include "sim/base/windows1252.h"

namespace app {

namespace {

// Bytes of the UTF-8 sequence a lead byte starts; 0 for a byte no sequence starts with.
std::size_t sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

bool validUtf8(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        const std::size_t n = sequenceLength(lead);
        // A sequence that is cut off at the end of the string also fails.
        if (n == 0 || i + n > s.size())
            return false;
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        }
        if (n > 1) {
            const auto second = static_cast<unsigned char>(s[i + 1]);
            if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||  // overlong, surrogates
                (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90))    // overlong, above U+10FFFF
                return false;
        }
        i += n;
    }
    return true;
}

}  // namespace

std::string utf8Text(std::string_view windows1252)
{
    return sim::utf8FromWindows1252(windows1252);
}

std::string utf8Lenient(std::string_view text)
{
    // A single invalid sequence makes the whole string be converted, including any parts that were
    // valid UTF-8.
    return validUtf8(text) ? std::string(text) : sim::utf8FromWindows1252(text);
}

std::string utf8Path(const std::filesystem::path& path)
{
    return utf8Lenient(path.string());
}

std::string escapedControls(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass through unchanged, so multibyte characters survive, while a tab
        // (0x09) becomes "\x09".
        if (byte < 0x20 || byte == 0x7F) {
            char hex[5];
            // The buffer of five holds the four characters of the escape plus the terminator.
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace app
