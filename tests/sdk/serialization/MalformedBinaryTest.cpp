/*
 * Gives the binary readers truncated or inconsistent bytes and checks which exception reaches the
 * caller. Small helpers assemble the input from lengths, texts and a real bzip2 stream, so that
 * each table row damages one part of an otherwise plausible value. The remaining tests cover input
 * that is odd but still readable: a short plain array, an intact compressed block and invalid
 * UTF-8.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "sdk/serialization/ByteStreams.h"
#include "sdk/serialization/Bzip2.h"
#include "sdk/serialization/SerializationExtensions.h"

namespace {

using namespace SerializationExtensions;
using Serialization::EndOfStreamError;
using Serialization::FormatError;
using serialization_test::Bytes;
using serialization_test::streamOf;

// EndOfStream is for input that stops before a value is complete, Format for bytes that are there
// but make no valid value. A bzip2 stream cut short inside a complete block counts as Format.
enum class Expect { EndOfStream, Format };

struct BadInput {
    const char* name;
    Bytes bytes;
    std::function<void(BinaryReader&)> read;
    Expect expect;
};

// Takes the left side by value, so it can be extended and returned without changing the caller's
// vector.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Low byte first, as the readers expect: 6 becomes 6, 0, 0, 0.
Bytes lengthOf(size_t n) {
    return {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
            static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 24)};
}

// Writes the length as a single byte, which is valid only up to 127; above that the high bit would
// announce another length byte.
Bytes text(const std::string& s) {
    return Bytes{static_cast<std::uint8_t>(s.size())} + Bytes(s.begin(), s.end());
}

// A compressed block as stored: array length, uncompressed length, bzip2 stream.
Bytes storedBlock(const Bytes& block) {
    return lengthOf(block.size()) + block;
}

// Drops the four-byte uncompressed length that compress puts in front, so the cases can prepend a
// right or a wrong one.
const Bytes kBzip2OfHello = [] {
    const Bytes hello = {'h', 'e', 'l', 'l', 'o'};
    const auto block = Serialization::Bzip2::compress(hello);
    return Bytes(block->begin() + 4, block->end());
}();

// This and the next four functions let table rows share a reader by name; the results are dropped
// because only the exception matters.
void readInt(BinaryReader& r) {
    r.readInt32();
}
void readArray(BinaryReader& r) {
    ReadbByteArray(r);
}
void readCompressed(BinaryReader& r) {
    ReadbByteArrayCompressed(r);
}
void readText(BinaryReader& r) {
    r.readString();
}
void readGuid(BinaryReader& r) {
    ReadGuid(r);
}

TEST(MalformedBinary, EveryBadInputRaisesToTheCaller) {
    // Some rows need arithmetic. FF FF FF FF 0F carries 4 * 7 + 4 one bits, which is -1 as a
    // 32-bit length. Twenty Base64 characters without padding give 15 bytes, one short of a GUID.
    // A top byte of 0x2C makes about 3.17e18 ticks, beyond the roughly 3.155e18 at the end of year
    // 9999. The stream holds five bytes, so lengths of 6 and 4 must both be refused.
    const std::vector<BadInput> cases = {
        {"int from 3 bytes", {1, 2, 3}, readInt, Expect::EndOfStream},
        {"long from 7 bytes",
         {1, 2, 3, 4, 5, 6, 7},
         [](BinaryReader& r) { r.readInt64(); },
         Expect::EndOfStream},
        {"vector3 from 8 bytes", Bytes(8, 0), [](BinaryReader& r) { ReadVector3(r); },
         Expect::EndOfStream},
        {"empty stream for a GUID", {}, readGuid, Expect::EndOfStream},
        {"array length -1", {0xFF, 0xFF, 0xFF, 0xFF}, readArray, Expect::Format},
        {"array length cut short", {5, 0}, readArray, Expect::EndOfStream},
        {"text shorter than its length", {5, 'a'}, readText, Expect::EndOfStream},
        {"text length of six 7-bit bytes",
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01},
         readText,
         Expect::Format},
        {"text length -1", {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, readText, Expect::Format},
        {"text length cut inside its 7-bit form", {0x80}, readText, Expect::EndOfStream},
        {"GUID not Base64", text("not base64!!"), readGuid, Expect::Format},
        {"GUID Base64 of 15 bytes", text("AAAAAAAAAAAAAAAAAAAA"), readGuid, Expect::Format},
        {"GUID misplaced padding", text("AAAAAAAAAAAAAAAAAAAA=AA="), readGuid, Expect::Format},
        {"GUID length not a multiple of 4", text("AAAAA"), readGuid, Expect::Format},
        {"date-time ticks -1", Bytes(8, 0xFF), [](BinaryReader& r) { ReadDateTimeAsUTC(r); },
         Expect::Format},
        {"date-time past year 9999",
         {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2C},
         [](BinaryReader& r) { ReadDateTimeAsLocalTime(r); },
         Expect::Format},
        {"compressed block shorter than its length field", storedBlock({1, 2}), readCompressed,
         Expect::Format},
        {"compressed negative length", storedBlock(Bytes{0xFF, 0xFF, 0xFF, 0xFF} + kBzip2OfHello),
         readCompressed, Expect::Format},
        {"compressed length 2^31-1", storedBlock(Bytes{0xFF, 0xFF, 0xFF, 0x7F} + kBzip2OfHello),
         readCompressed, Expect::Format},
        {"compressed length above the stream", storedBlock(lengthOf(6) + kBzip2OfHello),
         readCompressed, Expect::Format},
        {"compressed length below the stream", storedBlock(lengthOf(4) + kBzip2OfHello),
         readCompressed, Expect::Format},
        {"compressed length without stream", storedBlock(lengthOf(5)), readCompressed,
         Expect::Format},
        {"compressed garbage", storedBlock(lengthOf(5) + Bytes{'X', 'X', 'X', 'X', 'X', 'X'}),
         readCompressed, Expect::Format},
        {"compressed stream cut short",
         storedBlock(lengthOf(5) + Bytes(kBzip2OfHello.begin(), kBzip2OfHello.end() - 6)),
         readCompressed, Expect::Format},
    };
    for (const auto& c : cases) {
        auto in = streamOf(c.bytes);
        BinaryReader reader(in);
        if (c.expect == Expect::EndOfStream)
            EXPECT_THROW(c.read(reader), EndOfStreamError) << c.name;
        else
            EXPECT_THROW(c.read(reader), FormatError) << c.name;
    }
}

// Plain arrays are lenient where the other readers throw: a length of 2^31-1 with three bytes
// behind it yields those three. With no bytes behind a non-zero length the result is an empty
// array, not nullopt.
TEST(MalformedBinary, AnArrayShorterThanItsLengthReadsAsTheBytesThatAreThere) {
    struct Case {
        Bytes stored, read;
    };
    for (const Case& c :
         {Case{lengthOf(5) + Bytes{1, 2}, {1, 2}},
          Case{Bytes{0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3}, {1, 2, 3}}, Case{lengthOf(3), {}}}) {
        auto in = streamOf(c.stored);
        BinaryReader reader(in);
        EXPECT_EQ(ReadbByteArray(reader), c.read);
        EXPECT_THROW(reader.readByte(), EndOfStreamError) << "nothing read past the stream";
    }
}

// Control for the table above: with the correct length the same stream decodes, so the failures
// there come from the damage and not from the sample.
TEST(MalformedBinary, TheGoodBlockOfTheTableReadsBack) {
    auto in = streamOf(storedBlock(lengthOf(5) + kBzip2OfHello));
    BinaryReader reader(in);
    EXPECT_EQ(ReadbByteArrayCompressed(reader), (Bytes{'h', 'e', 'l', 'l', 'o'}));
}

TEST(MalformedBinary, InvalidUtf8TextReadsAsReplacementCharacters) {
    // 0xFF never occurs in UTF-8. The length of 3 counts stored bytes, while the decoded text has
    // five, since the replacement character takes three.
    auto in = streamOf({3, 'a', 0xFF, 'b'});
    BinaryReader reader(in);
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // last escape.
    EXPECT_EQ(reader.readString(),
              "a\xEF\xBF\xBD"
              "b");
}

}  // namespace
