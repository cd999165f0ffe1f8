/*
 * Damages valid binary and XML records at random and reads them back, tolerating
 * SerializationError and nothing else. One intact sample of each form is built once; every round
 * mutates fresh copies of them and counts the reads that fail. The final count guards against
 * damage so mild that the error paths are hardly reached.
 */
#include <gtest/gtest.h>

#include <random>

#include "sdk/serialization/ByteStreams.h"
#include "sdk/serialization/SerializationExtensions.h"
#include "sdk/serialization/XmlSerializationExtensions.h"

// Damaged input of every form may fail, but only with a SerializationError: no other
// exception, no crash, no runaway allocation (the sanitizer build checks the rest).
namespace {

using namespace SerializationExtensions;
using Serialization::member;
using serialization_test::Bytes;
using serialization_test::bytesOf;
using serialization_test::streamOf;

// Mixes an integer, a float, a text and a list of vectors, so that damage can hit different kinds
// of parsing.
struct Lap {
    int number = 0;
    float time = 0;
    std::string driver;
    std::vector<lapline::Vec3> points;
    static constexpr auto serialMembers() {
        return std::tuple{member("number", &Lap::number), member("time", &Lap::time),
                          member("driver", &Lap::driver), member("points", &Lap::points)};
    }
};

// Returns a copy with one of four kinds of damage. The input must not be empty, because pick(0)
// would wrap its upper bound around.
Bytes mutate(Bytes bytes, std::mt19937& rng) {
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    switch (pick(4)) {
        case 0:  // cut short
            // The new size is at most one below the old one, so the result is always shorter and
            // may be empty.
            bytes.resize(pick(bytes.size()));
            break;
        case 1:  // a few random bytes
            for (size_t k = 0, n = 1 + pick(4); k < n; ++k)
                bytes[pick(bytes.size())] = static_cast<std::uint8_t>(rng());
            break;
        case 2:  // a length-like run of 0xFF or 0x7F
            bytes[pick(bytes.size())] = 0xFF;
            bytes[pick(bytes.size())] = 0x7F;
            break;
        default:  // a stretch copied over another
            // Both offsets are at most size - 5, so the four copied bytes stay inside the vector.
            if (bytes.size() > 8) {
                const size_t from = pick(bytes.size() - 4), to = pick(bytes.size() - 4);
                std::copy_n(bytes.begin() + static_cast<long>(from), 4,
                            bytes.begin() + static_cast<long>(to));
            }
            break;
    }
    return bytes;
}

Bytes binarySample() {
    Bytes payload(3000);
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<std::uint8_t>(i % 17);
    std::ostringstream out;
    BinaryWriter bw(out);
    // The inner call writes first and returns the writer, so the stream starts with the integer,
    // followed by the text; the lines below nest in the same way.
    WriteSerializedString(WriteInt(bw, 42), "driver");
    WriteByteArrayCompressed(WriteByteArray(bw, Bytes{1, 2, 3}), payload);
    WriteDateTime(WriteGuid(bw, Guid::newGuid()), DateTime::utcNow());
    WriteVector3(WriteGuid(bw, std::optional<Guid>()), {1, 2, 3});
    return bytesOf(out);
}

// Reads in exactly the order binarySample writes. The first exception leaves the remaining values
// unread.
void readBinarySample(const Bytes& bytes) {
    auto in = streamOf(bytes);
    BinaryReader bread(in);
    bread.readInt32();
    bread.readString();
    ReadbByteArray(bread);
    ReadbByteArrayCompressed(bread);
    ReadGuid(bread);
    ReadDateTimeAsLocalTime(bread);
    ReadGuidNullable(bread);
    ReadVector3(bread);
}

TEST(MutatedInput, OnlySerializationErrorsReachTheCaller) {
    using namespace XmlSerializationExtensions;
    const Lap lap{3, 61.25f, "Ana", {{1, 2, 3}, {4, 5, 6}}};
    const Bytes binary = binarySample();
    const Bytes xmlUtf16 = XMLSerialize_ToArray(lap);
    // Gives the same record in a second encoding, so that damage also reaches the UTF-8 path.
    const std::string xmlText = detail::toXml(lap, true, "utf-8");
    const Bytes xmlUtf8(xmlText.begin(), xmlText.end());

    // A fixed seed repeats the choice of damage from run to run, although the GUID and time inside
    // the binary sample change.
    std::mt19937 rng(20240607);
    int failures = 0;
    for (int round = 0; round < 400; ++round) {
        // The braces evaluate from left to right, so the three calls draw from the generator in a
        // fixed order.
        const Bytes damaged[] = {mutate(binary, rng), mutate(xmlUtf16, rng), mutate(xmlUtf8, rng)};
        try {
            readBinarySample(damaged[0]);
        } catch (const Serialization::SerializationError&) {
            ++failures;
        }
        // Starts at 1 because entry 0 is the binary form read above; both XML forms go through the
        // same call.
        for (int k = 1; k < 3; ++k) {
            try {
                XMLDeserialize_ToObject<Lap>(damaged[k]);
            } catch (const Serialization::SerializationError&) {
                ++failures;
            }
        }
    }
    // Each round makes three attempts, 1200 in all, so more than a third of them must fail.
    EXPECT_GT(failures, 400) << "the damage should break most inputs";
}

}  // namespace
