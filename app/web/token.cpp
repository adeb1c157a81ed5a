/*
 * Builds the access token from eight std::random_device words and compares two tokens without
 * stopping at the first differing byte.
 */
#include "app/web/token.h"

#include <cstdint>
#include <random>

namespace app::web {

namespace {

constexpr int kWords = 8;  // 32-bit words from the device: 256 bits

}  // namespace

std::string newToken()
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device device;
    std::string token;
    for (int w = 0; w < kWords; ++w) {
        std::uint32_t word = device();
        // Each word gives eight hex digits, lowest nibble first, so 8 words × 8 digits = 64
        // characters.
        for (int d = 0; d < 8; ++d, word >>= 4)
            token += kHex[word & 0xF];
    }
    return token;
}

bool sameToken(std::string_view given, std::string_view expected)
{
    // A length mismatch alone already fails. The loop runs over expected's length and pads a
    // shorter given with '\0', so the time depends only on that length.
    unsigned difference = given.size() == expected.size() ? 0U : 1U;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const char g = i < given.size() ? given[i] : '\0';
        difference |= static_cast<unsigned char>(g ^ expected[i]);
    }
    return difference == 0;
}

}  // namespace app::web
