/*
 * Pins the exact bytes that the binary writers emit and the Base64 text of GUIDs, and checks that
 * the readers reverse both. A test writes through a BinaryWriter into a string stream, takes the
 * bytes with bytesOf, and either compares them with literals or reopens them with streamOf for a
 * BinaryReader. The stored form carries no type tags, so reads must follow the order of the
 * writes. The local-time tests also depend on the process-wide TZ variable, which a scoped object
 * sets and puts back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "sdk/serialization/ByteStreams.h"
#include "sdk/serialization/SerializationExtensions.h"

namespace {

using namespace SerializationExtensions;
using Serialization::DateTimeKind;
using serialization_test::Bytes;
using serialization_test::bytesOf;
using serialization_test::streamOf;

// One row of the layout table: write gets a fresh writer, and expected is the complete output, so
// a stray extra byte fails the case too.
struct LayoutCase {
    const char* name;
    std::function<void(BinaryWriter&)> write;
    Bytes expected;
};

// The digits rise in text order, so each byte is distinct and any reordering shows up in the
// serialized form.
const Guid kKnownGuid = *Guid::parse("00112233-4455-6677-8899-aabbccddeeff");

TEST(BinaryLayout, ValuesHaveTheirFixedBytes) {
    const std::vector<LayoutCase> cases = {
        {"int -1", [](BinaryWriter& bw) { WriteInt(bw, -1); }, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"int order", [](BinaryWriter& bw) { WriteInt(bw, 0x01020304); }, {4, 3, 2, 1}},
        {"long -2",
         [](BinaryWriter& bw) { WriteLong(bw, -2); },
         {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"float 1.0", [](BinaryWriter& bw) { WriteFloat(bw, 1.0f); }, {0x00, 0x00, 0x80, 0x3F}},
        {"bool true", [](BinaryWriter& bw) { WriteBool(bw, true); }, {0x01}},
        {"bool false", [](BinaryWriter& bw) { WriteBool(bw, false); }, {0x00}},
        {"vector2 x first",
         [](BinaryWriter& bw) {
             // 1.0f is 0x3F800000 and -2.0f is 0xC0000000, both stored low byte first, so swapped
             // components would give different bytes.
             WriteVector2(bw, {1.0f, -2.0f});
         },
         {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0xC0}},
        {"vector3 x first",
         [](BinaryWriter& bw) {
             // Only z is non-zero, so its bytes must come after eight zero bytes.
             WriteVector3(bw, {0.0f, 0.0f, 1.0f});
         },
         {0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x80, 0x3F}},
        {"byte array",
         [](BinaryWriter& bw) {
             // The count is a four-byte little-endian integer, unlike the 7-bit length in front of
             // text.
             WriteByteArray(bw, Bytes{1, 2});
         },
         {0x02, 0x00, 0x00, 0x00, 0x01, 0x02}},
        {"empty byte array", [](BinaryWriter& bw) { WriteByteArray(bw, {}); }, {0, 0, 0, 0}},
        {"empty compressed array",
         [](BinaryWriter& bw) { WriteByteArrayCompressed(bw, {}); },
         {0, 0, 0, 0}},
        {"absent text", [](BinaryWriter& bw) { WriteSerializedString(bw, std::nullopt); }, {0x00}},
        {"empty text", [](BinaryWriter& bw) { WriteSerializedString(bw, ""); }, {0x00}},
        {"text abc",
         [](BinaryWriter& bw) { WriteSerializedString(bw, "abc"); },
         {0x03, 0x61, 0x62, 0x63}},
        {"text counts UTF-8 bytes",
         [](BinaryWriter& bw) { WriteSerializedString(bw, "\xC3\xA9"); },
         {0x02, 0xC3, 0xA9}},
        {"7-bit 128", [](BinaryWriter& bw) { bw.write7BitEncodedInt(128); }, {0x80, 0x01}},
        {"7-bit 16384",
         [](BinaryWriter& bw) { bw.write7BitEncodedInt(16384); },
         {0x80, 0x80, 0x01}},
        {"optional GUID without value",
         [](BinaryWriter& bw) { WriteGuid(bw, std::optional<Guid>()); },
         {0x00}},
        {"date-time year 1 UTC",
         [](BinaryWriter& bw) { WriteDateTime(bw, DateTime(0, DateTimeKind::Utc)); },
         {0, 0, 0, 0, 0, 0, 0, 0}},
        {"date-time 1970 UTC",
         [](BinaryWriter& bw) {
             // 1970 lies 62135596800 seconds after year 1; at ten million ticks a second that is
             // 0x089F7FF5F7B58000, stored low byte first.
             WriteDateTime(bw, DateTime::fromCivil(1970, 1, 1, 0, 0, 0, DateTimeKind::Utc));
         },
         {0x00, 0x80, 0xB5, 0xF7, 0xF5, 0x7F, 0x9F, 0x08}},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        BinaryWriter bw(out);
        c.write(bw);
        EXPECT_EQ(bytesOf(out), c.expected) << c.name;
    }
}

// A text length is stored seven bits at a time, low group first, with the high bit set while more
// follow. 200 has the low group 0x48, which becomes 0xC8 with that bit, and 200 >> 7 leaves 0x01.
// 127 is the largest length that fits in one byte.
TEST(BinaryLayout, LongTextStartsWithTwoLengthBytes) {
    std::ostringstream out;
    BinaryWriter bw(out);
    WriteSerializedString(bw, std::string(200, 'x'));
    const Bytes bytes = bytesOf(out);
    // Stops the test here on a wrong size, because the next lines index into the vector.
    ASSERT_EQ(bytes.size(), 202u);
    EXPECT_EQ(bytes[0], 0xC8);
    EXPECT_EQ(bytes[1], 0x01);

    auto in = streamOf(bytes);
    BinaryReader reader(in);
    EXPECT_EQ(reader.readString(), std::string(200, 'x'));
}

TEST(BinaryLayout, WritesChainOnTheSameWriter) {
    std::ostringstream out;
    BinaryWriter bw(out);
    // The innermost call runs first, so the order is int, float, bool: 4 + 4 + 1 = 9 bytes.
    BinaryWriter& result = WriteBool(WriteFloat(WriteInt(bw, 7), 2.5f), true);
    // Compares addresses: each writer function must hand back the same object, not a copy.
    EXPECT_EQ(&result, &bw);
    EXPECT_EQ(bytesOf(out).size(), 9u);
}

// The reads below must mirror the writes one for one; a single wrong width would shift every later
// value.
TEST(BinaryLayout, EveryValueReadsBackInOrder) {
    const Guid id = Guid::newGuid();
    const Bytes payload = {9, 8, 7};
    const DateTime when = DateTime::fromCivil(2023, 6, 30, 12, 34, 56, DateTimeKind::Utc);
    std::ostringstream out;
    BinaryWriter bw(out);
    WriteInt(bw, -123456);
    WriteLong(bw, INT64_MIN);
    // -0.15625 is -5/32, which a float holds exactly, so the exact comparison after reading is
    // sound.
    WriteFloat(bw, -0.15625f);
    WriteBool(bw, true);
    WriteVector2(bw, {1.5f, -2.5f});
    WriteVector3(bw, {3, 4, 5});
    WriteByteArray(bw, payload);
    WriteByteArray(bw, {});
    WriteSerializedString(bw, "r\xC3\xA4tsel");
    WriteGuid(bw, id);
    WriteGuid(bw, std::optional<Guid>(id));
    WriteGuid(bw, std::optional<Guid>());
    WriteDateTime(bw, when);

    auto in = streamOf(bytesOf(out));
    BinaryReader bread(in);
    EXPECT_EQ(bread.readInt32(), -123456);
    EXPECT_EQ(bread.readInt64(), INT64_MIN);
    EXPECT_EQ(bread.readFloat(), -0.15625f);
    EXPECT_TRUE(bread.readBool());
    EXPECT_EQ(ReadVector2(bread), (lapline::Vec2{1.5f, -2.5f}));
    EXPECT_EQ(ReadVector3(bread), (lapline::Vec3{3, 4, 5}));
    EXPECT_EQ(ReadbByteArray(bread), payload);
    EXPECT_EQ(ReadbByteArray(bread), std::nullopt) << "length 0 reads as absent";
    EXPECT_EQ(bread.readString(), "r\xC3\xA4tsel");
    EXPECT_EQ(ReadGuid(bread), id);
    EXPECT_EQ(ReadGuidNullable(bread), id);
    EXPECT_EQ(ReadGuidNullable(bread), std::nullopt);
    // Compares ticks only, because the stored form does not keep the kind: the value comes back as
    // Unspecified, while the one written was Utc.
    EXPECT_EQ(ReadDateTimeAsUTC(bread).ticks(), when.ticks());
    // Reaching the end shows that the readers consumed exactly as many bytes as the writers
    // produced.
    EXPECT_EQ(in.peek(), EOF);
}

// The stored form nests two lengths: the size of the block, then inside the block the uncompressed
// size, followed by the bzip2 stream.
TEST(BinaryLayout, CompressedArrayIsLengthThenBzip2) {
    Bytes data;
    // The values repeat every 13 bytes, so the data compresses far below the tenth that is checked
    // further down.
    for (int i = 0; i < 100000; ++i)
        data.push_back(static_cast<std::uint8_t>((i * 7) % 13));
    std::ostringstream out;
    BinaryWriter bw(out);
    WriteByteArrayCompressed(bw, data);
    const Bytes bytes = bytesOf(out);

    // Covers the two four-byte lengths and the three signature bytes, so the iterator ranges below
    // stay inside the vector.
    ASSERT_GT(bytes.size(), 11u);
    const Bytes block(bytes.begin() + 4, bytes.end());
    // The shifts bind tighter than the bitwise or, so this assembles a little-endian int from the
    // first four bytes.
    EXPECT_EQ(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24,
              static_cast<int>(block.size()));
    EXPECT_EQ(block[0] | block[1] << 8 | block[2] << 16 | block[3] << 24, 100000);
    // These are the characters BZh, with which a bzip2 stream starts.
    EXPECT_EQ(Bytes(block.begin() + 4, block.begin() + 7), (Bytes{0x42, 0x5A, 0x68}));
    EXPECT_LT(block.size(), data.size() / 10);

    auto in = streamOf(bytes);
    BinaryReader bread(in);
    EXPECT_EQ(ReadbByteArrayCompressed(bread), data);
}

// A zero length ends the value: no inner length or bzip2 stream follows, and the reader returns
// nullopt rather than an empty array.
TEST(BinaryLayout, EmptyCompressedArrayReadsAsAbsent) {
    auto in = streamOf({0, 0, 0, 0});
    BinaryReader bread(in);
    EXPECT_EQ(ReadbByteArrayCompressed(bread), std::nullopt);
}

// The first three GUID fields are stored low byte first and the last eight bytes in text order:
// 00112233-4455-6677 becomes 33 22 11 00 55 44 77 66, then 88 99 and so on.
TEST(GuidSerial, IsMixedEndianBase64) {
    EXPECT_EQ(ToStringSerial(kKnownGuid), "MyIRAFVEd2aImaq7zN3u/w==");
    EXPECT_EQ(GuidFromSerialString("MyIRAFVEd2aImaq7zN3u/w=="), kKnownGuid);
    const std::string serial = ToStringSerial(Guid::newGuid());
    // Fifteen of the 16 bytes fill 20 characters; the last one takes two more and two padding
    // signs, which makes 24.
    EXPECT_EQ(serial.size(), 24u);
    EXPECT_TRUE(serial.ends_with("=="));
}

// The nullable reader can report a missing value as nullopt, while the plain one falls back to a
// default-constructed Guid. Text that is present passes through ToStringSerial unchanged.
TEST(GuidSerial, EmptyTextAndMissingValues) {
    EXPECT_EQ(ToStringSerial(std::optional<Guid>()), "");
    EXPECT_EQ(ToStringSerial(std::optional<std::string_view>()), "");
    EXPECT_EQ(ToStringSerial("x"), "x");
    EXPECT_EQ(GuidNullableFromSerialString(""), std::nullopt);
    EXPECT_EQ(GuidFromSerialString(""), Guid());
    EXPECT_TRUE(GuidFromSerialString("").isEmpty());
}

// Sets the time zone (a POSIX rule, so no time zone database is needed) while it lives.
class TimeZone {
public:
    // The old value is copied before setenv, which may invalidate the pointer from getenv. tzset
    // then makes the C library take up the new rule.
    explicit TimeZone(const char* rule) {
        if (const char* tz = std::getenv("TZ"))
            saved_ = tz;
        ::setenv("TZ", rule, 1);
        ::tzset();
    }
    // Tells a variable that was unset from one that was set to an empty text, and restores exactly
    // that state.
    ~TimeZone() {
        if (saved_)
            ::setenv("TZ", saved_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    // A copy would restore the variable a second time, possibly while another zone is in force.
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    // Holds nullopt when TZ was not set at all.
    std::optional<std::string> saved_;
};

// POSIX counts offsets westward, so CET-1 means one hour ahead of UTC. M3.5.0 is the last Sunday
// in March, and /3 moves the October change from the default 02:00 to 03:00.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";
// Summer time runs from the second Sunday in March to the first Sunday in November, changing at
// 02:00 local time.
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";
// An offset with a half hour catches code that handles whole hours only.
constexpr const char* kStJohns = "NST3:30NDT,M3.2.0,M11.1.0";

// Runs with a fixed time zone: one with daylight saving, so the offset depends on the instant.
class LocalTime : public ::testing::Test {
protected:
    // As a fixture member it is set up before each test body and undone after it.
    TimeZone zone{kCentralEurope};

    // Writes the value and reads it back with the given reader, so the same stored bytes can be
    // compared under the UTC and the local reading.
    static DateTime roundTrip(const DateTime& value, DateTime (*read)(BinaryReader&)) {
        std::ostringstream out;
        BinaryWriter bw(out);
        WriteDateTime(bw, value);
        auto in = streamOf(bytesOf(out));
        BinaryReader bread(in);
        return read(bread);
    }
};

TEST_F(LocalTime, ReadsDifferByTheOffsetAtThatInstant) {
    constexpr std::int64_t hour = 3600 * DateTime::kTicksPerSecond;
    const DateTime winter = DateTime::fromCivil(2024, 1, 15, 10, 0, 0, DateTimeKind::Utc);
    const DateTime summer = DateTime::fromCivil(2024, 7, 15, 10, 0, 0, DateTimeKind::Utc);

    const DateTime asUtc = roundTrip(winter, ReadDateTimeAsUTC);
    EXPECT_EQ(asUtc.ticks(), winter.ticks());
    EXPECT_EQ(asUtc.kind(), DateTimeKind::Unspecified);

    const DateTime winterLocal = roundTrip(winter, ReadDateTimeAsLocalTime);
    EXPECT_EQ(winterLocal.kind(), DateTimeKind::Local);
    // January falls under CET, one hour ahead, and July under CEST, two hours ahead, so the offset
    // must come from the stored instant and not from the current date.
    EXPECT_EQ(winterLocal.ticks() - winter.ticks(), 1 * hour);
    EXPECT_EQ(roundTrip(summer, ReadDateTimeAsLocalTime).ticks() - summer.ticks(), 2 * hour);
}

// A local reading the clock skips or shows twice: standard time, as the runtime takes it.
TEST(LocalTimeTransitions, GapsAndOverlapsTakeTheStandardOffset) {
    // A local wall-clock time in 2024 and the UTC time of day expected for it, on the same
    // calendar date.
    struct Case {
        const char* zone;
        int month, day, hour, minute;
        int utcHour, utcMinute;
    };
    const std::vector<Case> cases = {
        {kNewYork, 3, 10, 2, 30, 7, 30},         // skipped: EST, -5
        {kNewYork, 11, 3, 1, 30, 6, 30},         // twice: EST, -5
        {kNewYork, 11, 3, 0, 30, 4, 30},         // before the overlap: EDT, -4
        {kNewYork, 3, 10, 3, 30, 7, 30},         // after the gap: EDT, -4
        {kStJohns, 11, 3, 1, 30, 5, 0},          // twice: NST, -3:30
        {kStJohns, 3, 10, 2, 30, 6, 0},          // skipped: NST, -3:30
        {kCentralEurope, 3, 31, 2, 30, 1, 30},   // skipped: CET, +1
        {kCentralEurope, 10, 27, 2, 30, 1, 30},  // twice: CET, +1
        {kCentralEurope, 7, 15, 12, 0, 10, 0},   // summer: CEST, +2
    };
    for (const Case& c : cases) {
        // Must exist before the conversion below; it is destroyed at the end of each pass, so
        // zones do not leak into the next case.
        const TimeZone zone(c.zone);
        const auto local =
            DateTime::fromCivil(2024, c.month, c.day, c.hour, c.minute, 0, DateTimeKind::Local);
        const auto day = DateTime::fromCivil(2024, c.month, c.day, 0, 0, 0).ticks();
        // Minutes since midnight of the local date. For New York, 02:30 on 10 March with the
        // standard offset of -5 is 07:30 UTC, so 450.
        const std::int64_t minutes =
            (local.toUniversalTime().ticks() - day) / (60 * DateTime::kTicksPerSecond);
        EXPECT_EQ(minutes, c.utcHour * 60 + c.utcMinute)
            << c.zone << " 2024-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute;
    }
}

// The writer converts anything not marked Utc: 12:00 in July is CEST, so 10:00 UTC is stored. An
// Unspecified value is taken as local time.
TEST_F(LocalTime, LocalAndUnspecifiedValuesAreStoredAsUtc) {
    const DateTime utc = DateTime::fromCivil(2024, 7, 15, 10, 0, 0, DateTimeKind::Utc);
    const DateTime local = DateTime::fromCivil(2024, 7, 15, 12, 0, 0, DateTimeKind::Local);
    const DateTime unspecified = DateTime::fromCivil(2024, 7, 15, 12, 0, 0);
    EXPECT_EQ(roundTrip(local, ReadDateTimeAsUTC).ticks(), utc.ticks());
    EXPECT_EQ(roundTrip(unspecified, ReadDateTimeAsUTC).ticks(), utc.ticks());
    EXPECT_EQ(roundTrip(local, ReadDateTimeAsLocalTime), local);
}

}  // namespace
