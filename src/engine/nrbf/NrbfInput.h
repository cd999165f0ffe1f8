#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/nrbf/NrbfGraph.h"
#include "engine/nrbf/Utf8.h"

// The reader's view of a stream's bytes, for NrbfReader.cpp only.
namespace lapline::nrbf::detail {

// Thrown inside the reader at the first fault; readGraph turns it into nothing.
struct Malformed {};

[[noreturn]] inline void malformed() {
    throw Malformed{};
}

// The bytes read front to back: a read past the end, or a value out of its range, is Malformed.
class Input {
public:
    explicit Input(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    size_t size() const { return bytes_.size(); }

    size_t remaining() const { return bytes_.size() - pos_; }
    void need(std::uint64_t count) const {
        if (count > remaining())
            malformed();
    }
    std::uint8_t u8() {
        need(1);
        return bytes_[pos_++];
    }
    std::uint64_t little(size_t size) {
        need(size);
        std::uint64_t v = 0;
        for (size_t i = 0; i < size; ++i)
            v |= static_cast<std::uint64_t>(bytes_[pos_ + i]) << (8 * i);
        pos_ += size;
        return v;
    }
    std::int32_t i32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(little(4))); }
    std::int32_t count() {
        const std::int32_t n = i32();
        if (n < 0)
            malformed();
        return n;
    }
    std::int32_t objectId() {
        const std::int32_t id = i32();
        if (id == 0)
            malformed();
        return id;
    }
    void skip(std::uint64_t size) {
        need(size);
        pos_ += static_cast<size_t>(size);
    }

    // A 7-bit encoded length (at most five bytes, at most 2^31 - 1), then that many bytes.
    std::string lengthPrefixedString() {
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            const std::uint8_t b = u8();
            if (shift == 28 && b > 0x07)
                malformed();
            length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if (!(b & 0x80))
                break;
        }
        need(length);
        const auto* start = reinterpret_cast<const char*>(bytes_.data() + pos_);
        pos_ += length;
        return sanitizedUtf8(std::string_view(start, length));
    }

    PrimitiveType primitiveType() {
        const std::uint8_t p = u8();
        if (p < 1 || p > 18 || p == 4)
            malformed();
        return static_cast<PrimitiveType>(p);
    }

    Value primitive(PrimitiveType type) {
        Value v;
        v.kind = Value::Kind::Primitive;
        v.primitive = type;
        switch (type) {
            case PrimitiveType::Boolean:
            case PrimitiveType::Byte:
                v.integer = u8();
                break;
            case PrimitiveType::SByte:
                v.integer = static_cast<std::int8_t>(u8());
                break;
            case PrimitiveType::Int16:
                v.integer = static_cast<std::int16_t>(little(2));
                break;
            case PrimitiveType::UInt16:
                v.integer = static_cast<std::uint16_t>(little(2));
                break;
            case PrimitiveType::Int32:
                v.integer = static_cast<std::int32_t>(little(4));
                break;
            case PrimitiveType::UInt32:
                v.integer = static_cast<std::uint32_t>(little(4));
                break;
            case PrimitiveType::Int64:
            case PrimitiveType::UInt64:
            case PrimitiveType::TimeSpan:
            case PrimitiveType::DateTime:
                v.integer = static_cast<std::int64_t>(little(8));
                break;
            case PrimitiveType::Single:
                skip(4);
                break;
            case PrimitiveType::Double:
                skip(8);
                break;
            case PrimitiveType::Char:
                v.integer = utf8Char();
                break;
            case PrimitiveType::Decimal:
                lengthPrefixedString();
                break;
            case PrimitiveType::Null:
            case PrimitiveType::String:
                malformed();
        }
        return v;
    }

    // One UTF-8 encoded character; its code.
    std::int64_t utf8Char() {
        const std::uint8_t lead = u8();
        const int extra = lead < 0x80           ? 0
                          : (lead >> 5) == 0x6  ? 1
                          : (lead >> 4) == 0xE  ? 2
                          : (lead >> 3) == 0x1E ? 3
                                                : -1;
        if (extra < 0)
            malformed();
        std::int64_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int i = 0; i < extra; ++i) {
            const std::uint8_t b = u8();
            if ((b & 0xC0) != 0x80)
                malformed();
            code = (code << 6) | (b & 0x3F);
        }
        return code;
    }

    // Values of a primitive array are not kept; they are only stepped over.
    void skipPrimitives(PrimitiveType type, std::int32_t length) {
        size_t size = 0;
        switch (type) {
            case PrimitiveType::Boolean:
            case PrimitiveType::Byte:
            case PrimitiveType::SByte:
                size = 1;
                break;
            case PrimitiveType::Int16:
            case PrimitiveType::UInt16:
                size = 2;
                break;
            case PrimitiveType::Int32:
            case PrimitiveType::UInt32:
            case PrimitiveType::Single:
                size = 4;
                break;
            case PrimitiveType::Int64:
            case PrimitiveType::UInt64:
            case PrimitiveType::Double:
            case PrimitiveType::TimeSpan:
            case PrimitiveType::DateTime:
                size = 8;
                break;
            default:
                break;
        }
        if (size > 0) {
            skip(static_cast<std::uint64_t>(length) * size);
            return;
        }
        need(static_cast<std::uint64_t>(length));  // every variable-size value takes a byte
        for (std::int32_t i = 0; i < length; ++i)
            primitive(type);
    }

private:
    std::span<const std::uint8_t> bytes_;
    size_t pos_ = 0;
};

}  // namespace lapline::nrbf::detail
