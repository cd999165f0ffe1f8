#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace Serialization {

// A linear look at XML bytes before libxml2 parses them, for what it would spend quadratic
// time or unbounded memory on: an element with more than maxAttributes attributes, or (unless
// allowDoctype) a document type declaration with its entities. Raises FormatError. Reads UTF-16 (by
// its byte-order mark, its first characters, or when utf16le says so) and ASCII-compatible
// encodings; it only recognises markup, so a document it passes may still be malformed.
void checkMarkup(std::span<const std::uint8_t> bytes, bool utf16le, size_t maxAttributes,
                 bool allowDoctype = false);

}  // namespace Serialization
