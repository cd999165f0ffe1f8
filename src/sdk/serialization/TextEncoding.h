#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Text in this code base is UTF-8 in std::string. These turn bytes of the Unicode encodings into
// such text and back; every invalid sequence becomes U+FFFD, so the result is always valid UTF-8.
namespace Serialization::TextEncoding {

inline constexpr char32_t kReplacement = 0xFFFD;

// Reads the code point at text[pos] and moves pos past it. An invalid sequence yields
// U+FFFD and moves past its longest valid-looking start (at least one byte).
char32_t nextCodePoint(std::string_view text, size_t& pos, bool& valid);

bool isValidUtf8(std::string_view text);
// How many UTF-16 code units the text takes, which is what the maker's runtime counts as a
// string's length: two for a character past U+FFFF, one for each invalid sequence.
size_t utf16Length(std::string_view text);
void appendUtf8(std::string& out, char32_t codePoint);

std::string decodeUtf8(std::span<const std::uint8_t> bytes);
std::string decodeUtf16(std::span<const std::uint8_t> bytes, bool bigEndian);
std::string decodeUtf32(std::span<const std::uint8_t> bytes, bool bigEndian);

// UTF-16 code units, nothing added in front.
std::vector<std::uint8_t> encodeUtf16(std::string_view text, bool bigEndian);
inline std::vector<std::uint8_t> encodeUtf16Le(std::string_view text) {
    return encodeUtf16(text, false);
}

}  // namespace Serialization::TextEncoding
