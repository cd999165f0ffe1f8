#include "sdk/serialization/Guid.h"

#include <random>

#include "sdk/serialization/SerializationErrors.h"

namespace Serialization {

namespace {

// Where byte i of the text order goes in the mixed-endian layout.
constexpr std::array<size_t, 16> kLayout = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

Guid Guid::newGuid() {
    // Straight from the system's random source, so identifiers from different runs and
    // threads do not share a seed.
    std::random_device source;
    std::array<std::uint8_t, 16> bytes{};
    for (size_t i = 0; i < bytes.size(); i += 4) {
        const std::uint32_t v = source();
        for (size_t k = 0; k < 4; ++k)
            bytes[i + k] = static_cast<std::uint8_t>(v >> (8 * k));
    }
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    return Guid(bytes);
}

std::optional<Guid> Guid::parse(std::string_view text) {
    if (text.size() == 38 && text.front() == '{' && text.back() == '}')
        text = text.substr(1, 36);
    const bool dashed = text.size() == 36;
    if (!dashed && text.size() != 32)
        return std::nullopt;
    std::array<std::uint8_t, 16> bytes{};
    size_t digit = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (dashed && (i == 8 || i == 13 || i == 18 || i == 23)) {
            if (text[i] != '-')
                return std::nullopt;
            continue;
        }
        const int v = hexValue(text[i]);
        if (v < 0)
            return std::nullopt;
        bytes[digit / 2] = static_cast<std::uint8_t>(bytes[digit / 2] << 4 | v);
        ++digit;
    }
    return Guid(bytes);
}

Guid Guid::fromByteArray(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != 16)
        throw FormatError("a GUID needs 16 bytes, got " + std::to_string(bytes.size()));
    std::array<std::uint8_t, 16> ordered{};
    for (size_t i = 0; i < 16; ++i)
        ordered[i] = bytes[kLayout[i]];
    return Guid(ordered);
}

std::array<std::uint8_t, 16> Guid::toByteArray() const {
    std::array<std::uint8_t, 16> out{};
    for (size_t i = 0; i < 16; ++i)
        out[kLayout[i]] = bytes_[i];
    return out;
}

std::string Guid::toString() const {
    constexpr std::string_view hex = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (size_t i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out += '-';
        out += hex[bytes_[i] >> 4];
        out += hex[bytes_[i] & 15];
    }
    return out;
}

}  // namespace Serialization
