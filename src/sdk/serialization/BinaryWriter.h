#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string_view>

namespace Serialization {

// Writes values little-endian to a byte stream; integers two's complement, floats IEEE-754
// single precision, texts as UTF-8 after their byte count as a 7-bit variable-length integer.
// A failing stream raises IoError.
class BinaryWriter {
public:
    explicit BinaryWriter(std::ostream& out) : out_(&out) {}

    void writeByte(std::uint8_t value);
    void writeBytes(std::span<const std::uint8_t> bytes);
    void writeInt32(std::int32_t value);
    void writeInt64(std::int64_t value);
    void writeFloat(float value);
    void writeBool(bool value);
    // Low 7 bits first, the high bit set on every byte but the last.
    void write7BitEncodedInt(std::int32_t value);
    // Invalid UTF-8 is written with U+FFFD in its place, so the count matches the bytes.
    void writeString(std::string_view text);

    void flush();
    std::ostream& stream() const { return *out_; }

private:
    void put(const void* data, size_t size);

    std::ostream* out_;
};

}  // namespace Serialization
