#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Serialization::Bzip2 {

// Largest uncompressed size a compressed block may declare; bigger claims are refused before
// anything is allocated. The output is sized once from the declared length, within this.
inline constexpr std::int32_t kMaxUncompressedBytes = 256 << 20;

// The compressed form of a byte array: its length as a 4-byte little-endian integer, then one
// bzip2 stream. An empty array has none (absent).
std::optional<std::vector<std::uint8_t>> compress(std::span<const std::uint8_t> bytes);

// The inverse of compress; empty input gives absent. A negative or too large declared length,
// a broken or truncated bzip2 stream, or a stream that does not inflate to exactly the declared
// length raises FormatError.
std::optional<std::vector<std::uint8_t>> decompress(std::span<const std::uint8_t> block);

}  // namespace Serialization::Bzip2
