#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Serialization::Base64 {

// Standard alphabet (A-Z a-z 0-9 + /), padded with = to a multiple of four characters.
std::string encode(std::span<const std::uint8_t> bytes);

// The inverse of encode; white space is skipped. A length that is not a multiple of four, a
// character outside the alphabet or misplaced padding raise FormatError.
std::vector<std::uint8_t> decode(std::string_view text);

}  // namespace Serialization::Base64
