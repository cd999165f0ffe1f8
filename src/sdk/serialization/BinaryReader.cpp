#include "sdk/serialization/BinaryReader.h"

#include <algorithm>
#include <array>

#include "engine/core/BitCast.h"
#include "sdk/serialization/SerializationErrors.h"
#include "sdk/serialization/TextEncoding.h"

namespace Serialization {

namespace {

constexpr size_t kChunk = 64 * 1024;

template <class T>
T fromLittleEndian(const std::array<std::uint8_t, sizeof(T)>& bytes) {
    std::make_unsigned_t<T> bits = 0;
    for (size_t i = sizeof(T); i-- > 0;)
        bits = static_cast<std::make_unsigned_t<T>>((bits << 8) | bytes[i]);
    return static_cast<T>(bits);
}

}  // namespace

void BinaryReader::take(void* data, size_t size) {
    in_->read(static_cast<char*>(data), static_cast<std::streamsize>(size));
    if (static_cast<size_t>(in_->gcount()) != size)
        throw EndOfStreamError("the binary stream ended inside a value");
}

std::uint8_t BinaryReader::readByte() {
    std::uint8_t value = 0;
    take(&value, 1);
    return value;
}

std::vector<std::uint8_t> BinaryReader::readBytes(std::int64_t count) {
    auto bytes = readAtMost(count);
    if (bytes.size() != static_cast<size_t>(count)) {
        throw EndOfStreamError("the binary stream ended " +
                               std::to_string(static_cast<size_t>(count) - bytes.size()) +
                               " bytes before the declared length " + std::to_string(count));
    }
    return bytes;
}

std::vector<std::uint8_t> BinaryReader::readAtMost(std::int64_t count) {
    if (count < 0)
        throw FormatError("negative length in binary stream: " + std::to_string(count));
    std::vector<std::uint8_t> bytes;
    // Grown chunk by chunk, so a stored length far beyond the data costs nothing.
    const auto total = static_cast<size_t>(count);
    while (bytes.size() < total) {
        const size_t start = bytes.size();
        const size_t want = std::min(kChunk, total - start);
        bytes.resize(start + want);
        in_->read(reinterpret_cast<char*>(bytes.data() + start),
                  static_cast<std::streamsize>(want));
        const auto got = static_cast<size_t>(in_->gcount());
        if (got != want) {
            bytes.resize(start + got);
            in_->clear(in_->rdstate() & ~std::ios::failbit);  // at its end, not broken
            break;
        }
    }
    return bytes;
}

std::int32_t BinaryReader::readInt32() {
    std::array<std::uint8_t, 4> bytes{};
    take(bytes.data(), bytes.size());
    return fromLittleEndian<std::int32_t>(bytes);
}

std::int64_t BinaryReader::readInt64() {
    std::array<std::uint8_t, 8> bytes{};
    take(bytes.data(), bytes.size());
    return fromLittleEndian<std::int64_t>(bytes);
}

float BinaryReader::readFloat() {
    return lapline::bitCast<float>(readInt32());
}

bool BinaryReader::readBool() {
    return readByte() != 0;
}

std::int32_t BinaryReader::read7BitEncodedInt() {
    std::uint32_t value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        const std::uint8_t byte = readByte();
        if (shift == 28 && byte > 0x0F)
            throw FormatError("malformed 7-bit encoded integer");
        value |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0)
            return static_cast<std::int32_t>(value);
    }
    throw FormatError("malformed 7-bit encoded integer");
}

std::string BinaryReader::readString() {
    const std::int32_t length = read7BitEncodedInt();
    if (length < 0)
        throw FormatError("negative text length in binary stream: " + std::to_string(length));
    return TextEncoding::decodeUtf8(readBytes(length));
}

}  // namespace Serialization
