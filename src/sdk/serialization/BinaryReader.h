#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace Serialization {

// Reads what BinaryWriter writes. A stream that ends inside a value or before a length it
// declares raises EndOfStreamError (readAtMost excepted); a negative length or a malformed 7-bit
// integer raises FormatError. Lengths are never trusted: memory grows only with bytes actually
// read.
class BinaryReader {
public:
    explicit BinaryReader(std::istream& in) : in_(&in) {}

    std::uint8_t readByte();
    // Exactly count bytes.
    std::vector<std::uint8_t> readBytes(std::int64_t count);
    // Up to count bytes: fewer when the stream ends first.
    std::vector<std::uint8_t> readAtMost(std::int64_t count);
    std::int32_t readInt32();
    std::int64_t readInt64();
    float readFloat();
    // Any byte other than 0 is true.
    bool readBool();
    std::int32_t read7BitEncodedInt();
    // Invalid UTF-8 comes back with U+FFFD in its place.
    std::string readString();

    std::istream& stream() const { return *in_; }

private:
    void take(void* data, size_t size);

    std::istream* in_;
};

}  // namespace Serialization
