// UTF-8 to code points. Malformed input (stray continuation bytes, truncated or overlong
// sequences, surrogates, values past U+10FFFF) decodes to U+FFFD, one per bad byte, so text
// from files or the network can never read past its end or smuggle in odd code points.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

std::vector<char32_t> DecodeUtf8(std::string_view text);

// The length in bytes of the well-formed sequence at the start of `text`, with its code point
// in `codePoint`; 0 when there is none there (empty, or malformed as above).
std::size_t Utf8SequenceLength(std::string_view text, char32_t& codePoint);

}  // namespace engine
