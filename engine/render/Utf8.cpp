/*
 * Decodes text one sequence at a time: the lead byte gives the length and the smallest code point
 * allowed, and the continuation bytes add six bits each. DecodeUtf8 steps by the length found.
 */
#include "engine/render/Utf8.h"

namespace engine {

std::size_t Utf8SequenceLength(std::string_view text, char32_t& codePoint) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    if (n == 0) return 0;
    const unsigned char b = s[0];
    if (b < 0x80) {
        codePoint = b;
        return 1;
    }
    std::size_t extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b & 0xE0) == 0xC0) {
        extra = 1, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3, cp = b & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (extra >= n) return 0;
    for (std::size_t k = 1; k <= extra; ++k) {
        const unsigned char c = s[k];
        if ((c & 0xC0) != 0x80) return 0;
        // E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (c & 0x3F);
    }
    // C0 80 yields 0, below the two-byte minimum 0x80, so it is rejected as overlong.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    codePoint = cp;
    return extra + 1;
}

std::vector<char32_t> DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const std::size_t length = Utf8SequenceLength(text.substr(i), cp);
        out.push_back(length ? cp : kReplacementCharacter);
        // A length of 0 must still advance one byte, or the loop would never end.
        i += length ? length : 1;
    }
    return out;
}

}  // namespace engine
