#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec.h"
#include "sdk/serialization/BinaryReader.h"
#include "sdk/serialization/BinaryWriter.h"
#include "sdk/serialization/DateTime.h"
#include "sdk/serialization/Guid.h"
#include "sdk/serialization/SerializationErrors.h"

// Single values on a little-endian binary writer and reader, so a record can be stored as a
// plain sequence of them. Every write returns the writer, so writes chain:
//     WriteGuid(WriteInt(bw, 3), id);
// Reads raise Serialization::SerializationError (end of stream, format) to the caller.
namespace SerializationExtensions {

using Serialization::BinaryReader;
using Serialization::BinaryWriter;
using Serialization::DateTime;
using Serialization::Guid;

BinaryWriter& WriteInt(BinaryWriter& bw, std::int32_t value);
BinaryWriter& WriteLong(BinaryWriter& bw, std::int64_t value);
BinaryWriter& WriteFloat(BinaryWriter& bw, float value);
BinaryWriter& WriteBool(BinaryWriter& bw, bool value);
BinaryWriter& WriteVector2(BinaryWriter& bw, lapline::Vec2 value);
BinaryWriter& WriteVector3(BinaryWriter& bw, lapline::Vec3 value);
// A 4-byte length, then the bytes; an empty (or absent) array is the length 0 alone.
BinaryWriter& WriteByteArray(BinaryWriter& bw, std::span<const std::uint8_t> value);
// The compressed form (4-byte uncompressed length, then one bzip2 stream) as a byte array.
BinaryWriter& WriteByteArrayCompressed(BinaryWriter& bw, std::span<const std::uint8_t> value);
// Absent and empty text both write the single length byte 0.
BinaryWriter& WriteSerializedString(BinaryWriter& bw, std::optional<std::string_view> value);
BinaryWriter& WriteGuid(BinaryWriter& bw, const Guid& value);
BinaryWriter& WriteGuid(BinaryWriter& bw, const std::optional<Guid>& value);
// Stored as UTC ticks; a local or unspecified value counts as local time.
BinaryWriter& WriteDateTime(BinaryWriter& bw, const DateTime& value);

lapline::Vec2 ReadVector2(BinaryReader& bread);
lapline::Vec3 ReadVector3(BinaryReader& bread);
// The length 0 gives absent, not an empty array; otherwise the bytes that are there, up to the
// length (fewer when the stream ends first). A negative length raises FormatError.
std::optional<std::vector<std::uint8_t>> ReadbByteArray(BinaryReader& bread);
std::optional<std::vector<std::uint8_t>> ReadbByteArrayCompressed(BinaryReader& bread);
Guid ReadGuid(BinaryReader& bread);
std::optional<Guid> ReadGuidNullable(BinaryReader& bread);
// The stored UTC reading, of unspecified kind.
DateTime ReadDateTimeAsUTC(BinaryReader& bread);
// The stored UTC reading as local time.
DateTime ReadDateTimeAsLocalTime(BinaryReader& bread);

// Absent or empty text is the empty text, any other text itself.
std::string ToStringSerial(std::optional<std::string_view> value);
// The 16 mixed-endian bytes in standard Base64: 24 characters ending in "==".
std::string ToStringSerial(const Guid& value);
// Without a value, the empty text.
std::string ToStringSerial(const std::optional<Guid>& value);

// The empty text is the all-zero GUID; malformed Base64 or other than 16 bytes raise FormatError.
Guid GuidFromSerialString(std::string_view str);
// The empty text has no value.
std::optional<Guid> GuidNullableFromSerialString(std::string_view str);

}  // namespace SerializationExtensions
