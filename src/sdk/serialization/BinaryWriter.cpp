#include "sdk/serialization/BinaryWriter.h"

#include <array>
#include <string>

#include "engine/core/BitCast.h"
#include "sdk/serialization/SerializationErrors.h"
#include "sdk/serialization/TextEncoding.h"

namespace Serialization {

namespace {

template <class T>
std::array<std::uint8_t, sizeof(T)> littleEndian(T value) {
    std::array<std::uint8_t, sizeof(T)> bytes{};
    auto bits = static_cast<std::make_unsigned_t<T>>(value);
    for (auto& b : bytes) {
        b = static_cast<std::uint8_t>(bits & 0xFF);
        bits = static_cast<std::make_unsigned_t<T>>(bits >> 8);
    }
    return bytes;
}

}  // namespace

void BinaryWriter::put(const void* data, size_t size) {
    out_->write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!*out_)
        throw IoError("the binary writer's stream failed");
}

void BinaryWriter::writeByte(std::uint8_t value) {
    put(&value, 1);
}

void BinaryWriter::writeBytes(std::span<const std::uint8_t> bytes) {
    if (!bytes.empty())
        put(bytes.data(), bytes.size());
}

void BinaryWriter::writeInt32(std::int32_t value) {
    const auto bytes = littleEndian(value);
    put(bytes.data(), bytes.size());
}

void BinaryWriter::writeInt64(std::int64_t value) {
    const auto bytes = littleEndian(value);
    put(bytes.data(), bytes.size());
}

void BinaryWriter::writeFloat(float value) {
    writeInt32(lapline::bitCast<std::int32_t>(value));
}

void BinaryWriter::writeBool(bool value) {
    writeByte(value ? 1 : 0);
}

void BinaryWriter::write7BitEncodedInt(std::int32_t value) {
    auto v = static_cast<std::uint32_t>(value);
    while (v >= 0x80) {
        writeByte(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    writeByte(static_cast<std::uint8_t>(v));
}

void BinaryWriter::writeString(std::string_view text) {
    std::string repaired;
    if (!TextEncoding::isValidUtf8(text)) {
        repaired = TextEncoding::decodeUtf8(
            std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        text = repaired;
    }
    if (text.size() > 0x7FFFFFFF)
        throw FormatError("text too long for a binary record");
    write7BitEncodedInt(static_cast<std::int32_t>(text.size()));
    put(text.data(), text.size());
}

void BinaryWriter::flush() {
    out_->flush();
    if (!*out_)
        throw IoError("the binary writer's stream failed");
}

}  // namespace Serialization
