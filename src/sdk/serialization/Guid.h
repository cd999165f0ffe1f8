#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Serialization {

// A 128-bit identifier. Held in the order its text form reads
// ("00112233-4455-6677-8899-aabbccddeeff" is bytes 00 11 22 ... ff).
class Guid {
public:
    constexpr Guid() = default;
    explicit constexpr Guid(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

    // A random version-4 identifier.
    static Guid newGuid();
    // The 32 hex digits with or without the four dashes, optionally in braces; nothing else.
    static std::optional<Guid> parse(std::string_view text);
    // From the mixed-endian layout of toByteArray; other than 16 bytes raises FormatError.
    static Guid fromByteArray(std::span<const std::uint8_t> bytes);

    // The first 4-byte field, then the two 2-byte fields, each little-endian, then the last
    // 8 bytes in order.
    std::array<std::uint8_t, 16> toByteArray() const;
    // Lower-case hex with dashes.
    std::string toString() const;
    bool isEmpty() const { return *this == Guid(); }

    friend constexpr bool operator==(const Guid&, const Guid&) = default;

private:
    std::array<std::uint8_t, 16> bytes_{};
};

}  // namespace Serialization
