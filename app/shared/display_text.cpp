/*
 * Converts the simulation's texts to UTF-8 for the program's outputs and escapes them for JSON and
 * CSV. Windows-1252 text is always converted. Text that may already be UTF-8 is first checked by
 * validUtf8 and converted only when that check fails, so valid UTF-8 is kept byte for byte.
 */
#include "app/shared/display_text.h"

#include "sim/base/windows1252.h"

namespace app {

namespace {

// Bytes of the UTF-8 sequence a lead byte starts; 0 for a byte no sequence starts with.
std::size_t sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 could only start overlong two-byte forms, so two-byte leads begin at 0xC2.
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
        // A sequence cut off by the end of the text fails here, before any of its continuation
        // bytes is read.
        if (n == 0 || i + n > s.size())
            return false;
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        }
        if (n > 1) {
            const auto second = static_cast<unsigned char>(s[i + 1]);
            // The lead's range alone lets a few bad sequences through, and the second byte decides
            // them: E0 80 80 is an overlong zero, and ED A0 80 is U+D800.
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
    return validUtf8(text) ? std::string(text) : sim::utf8FromWindows1252(text);
}

std::string utf8Path(const std::filesystem::path& path)
{
    return utf8Lenient(path.string());
}

std::string jsonWithoutControls(std::string_view dumped)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(dumped.size());
    for (std::size_t i = 0; i < dumped.size(); ++i) {
        const auto c = static_cast<unsigned char>(dumped[i]);
        // Outside strings a JSON document is ASCII; inside, C2 80..C2 9F is U+0080..U+009F.
        const bool c1 = c == 0xC2 && i + 1 < dumped.size() && static_cast<unsigned char>(dumped[i + 1]) < 0xA0;
        if (c == 0x7F) {
            out += "\\u007f";
        } else if (c1) {
            const auto code = static_cast<unsigned char>(dumped[++i]);
            out += {'\\', 'u', '0', '0', kHex[code >> 4], kHex[code & 0xF]};
        } else {
            out += dumped[i];
        }
    }
    return out;
}

std::string csvField(std::string_view text)
{
    // A field with none of these characters is returned bare; a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string out = "\"";
    for (const char c : text) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

}  // namespace app
