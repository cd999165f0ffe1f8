#include "sdk/serialization/SerializationExtensions.h"

#include <stdexcept>

#include "sdk/serialization/Base64.h"
#include "sdk/serialization/Bzip2.h"

namespace SerializationExtensions {

using Serialization::FormatError;

BinaryWriter& WriteInt(BinaryWriter& bw, std::int32_t value) {
    bw.writeInt32(value);
    return bw;
}

BinaryWriter& WriteLong(BinaryWriter& bw, std::int64_t value) {
    bw.writeInt64(value);
    return bw;
}

BinaryWriter& WriteFloat(BinaryWriter& bw, float value) {
    bw.writeFloat(value);
    return bw;
}

BinaryWriter& WriteBool(BinaryWriter& bw, bool value) {
    bw.writeBool(value);
    return bw;
}

BinaryWriter& WriteVector2(BinaryWriter& bw, lapline::Vec2 value) {
    bw.writeFloat(value.x);
    bw.writeFloat(value.y);
    return bw;
}

BinaryWriter& WriteVector3(BinaryWriter& bw, lapline::Vec3 value) {
    bw.writeFloat(value.x);
    bw.writeFloat(value.y);
    bw.writeFloat(value.z);
    return bw;
}

BinaryWriter& WriteByteArray(BinaryWriter& bw, std::span<const std::uint8_t> value) {
    if (value.size() > static_cast<size_t>(INT32_MAX))
        throw FormatError("byte array too long for a binary record");
    bw.writeInt32(static_cast<std::int32_t>(value.size()));
    bw.writeBytes(value);
    return bw;
}

BinaryWriter& WriteByteArrayCompressed(BinaryWriter& bw, std::span<const std::uint8_t> value) {
    const auto compressed = Serialization::Bzip2::compress(value);
    return WriteByteArray(bw, compressed ? std::span<const std::uint8_t>(*compressed)
                                         : std::span<const std::uint8_t>());
}

BinaryWriter& WriteSerializedString(BinaryWriter& bw, std::optional<std::string_view> value) {
    bw.writeString(ToStringSerial(value));
    return bw;
}

BinaryWriter& WriteGuid(BinaryWriter& bw, const Guid& value) {
    bw.writeString(ToStringSerial(value));
    return bw;
}

BinaryWriter& WriteGuid(BinaryWriter& bw, const std::optional<Guid>& value) {
    bw.writeString(ToStringSerial(value));
    return bw;
}

BinaryWriter& WriteDateTime(BinaryWriter& bw, const DateTime& value) {
    bw.writeInt64(value.toUniversalTime().ticks());
    return bw;
}

lapline::Vec2 ReadVector2(BinaryReader& bread) {
    lapline::Vec2 v;
    v.x = bread.readFloat();
    v.y = bread.readFloat();
    return v;
}

lapline::Vec3 ReadVector3(BinaryReader& bread) {
    lapline::Vec3 v;
    v.x = bread.readFloat();
    v.y = bread.readFloat();
    v.z = bread.readFloat();
    return v;
}

std::optional<std::vector<std::uint8_t>> ReadbByteArray(BinaryReader& bread) {
    const std::int32_t length = bread.readInt32();
    if (length == 0)
        return std::nullopt;
    return bread.readAtMost(length);
}

std::optional<std::vector<std::uint8_t>> ReadbByteArrayCompressed(BinaryReader& bread) {
    const auto block = ReadbByteArray(bread);
    if (!block)
        return std::nullopt;
    return Serialization::Bzip2::decompress(*block);
}

Guid ReadGuid(BinaryReader& bread) {
    return GuidFromSerialString(bread.readString());
}

std::optional<Guid> ReadGuidNullable(BinaryReader& bread) {
    return GuidNullableFromSerialString(bread.readString());
}

DateTime ReadDateTimeAsUTC(BinaryReader& bread) {
    const std::int64_t ticks = bread.readInt64();
    try {
        return DateTime(ticks, Serialization::DateTimeKind::Unspecified);
    } catch (const std::out_of_range& e) {
        throw FormatError(e.what());
    }
}

DateTime ReadDateTimeAsLocalTime(BinaryReader& bread) {
    const DateTime utc = ReadDateTimeAsUTC(bread);
    return DateTime(utc.ticks(), Serialization::DateTimeKind::Utc).toLocalTime();
}

std::string ToStringSerial(std::optional<std::string_view> value) {
    return value ? std::string(*value) : std::string();
}

std::string ToStringSerial(const Guid& value) {
    return Serialization::Base64::encode(value.toByteArray());
}

std::string ToStringSerial(const std::optional<Guid>& value) {
    return value ? ToStringSerial(*value) : std::string();
}

Guid GuidFromSerialString(std::string_view str) {
    if (str.empty())
        return Guid();
    return Guid::fromByteArray(Serialization::Base64::decode(str));
}

std::optional<Guid> GuidNullableFromSerialString(std::string_view str) {
    if (str.empty())
        return std::nullopt;
    return GuidFromSerialString(str);
}

}  // namespace SerializationExtensions
