#include <algorithm>
#include <memory>

#include "engine/nrbf/NrbfGraph.h"
#include "engine/nrbf/Utf8.h"

namespace lapline::nrbf {

bool Value::isInteger() const {
    if (kind != Kind::Primitive)
        return false;
    switch (primitive) {
        case PrimitiveType::Double:
        case PrimitiveType::Single:
        case PrimitiveType::Decimal:
        case PrimitiveType::Null:
        case PrimitiveType::String:
            return false;
        default:
            return true;
    }
}

const Value* Object::member(std::string_view name) const {
    if (!memberNames)
        return nullptr;
    for (size_t i = 0; i < memberNames->size() && i < memberValues.size(); ++i) {
        if ((*memberNames)[i] == name)
            return &memberValues[i];
    }
    return nullptr;
}

Value Object::element(std::int32_t index) const {
    const auto found = std::lower_bound(elements.begin(), elements.end(), index,
                                        [](const auto& e, std::int32_t i) { return e.first < i; });
    return found != elements.end() && found->first == index ? found->second : Value{};
}

const Object* Graph::find(std::int32_t id) const {
    const auto found = objects.find(id);
    return found == objects.end() ? nullptr : &found->second;
}

const Object* Graph::resolve(const Value& value) const {
    return value.kind == Value::Kind::Reference ? find(value.id) : nullptr;
}

std::string_view Graph::libraryOf(const Object& object) const {
    const auto found = libraries.find(object.libraryId);
    return found == libraries.end() ? std::string_view() : std::string_view(found->second);
}

namespace {

// Thrown inside the reader at the first fault; readGraph turns it into nothing.
struct Malformed {};

[[noreturn]] void malformed() {
    throw Malformed{};
}

// Inline records inside members may nest; deeper streams are refused, not recursed into.
constexpr int kMaxNesting = 32;

struct MemberType {
    BinaryType type = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Null;  // Primitive and PrimitiveArray members
};

struct ClassMetadata {
    std::string name;
    std::shared_ptr<std::vector<std::string>> memberNames;
    std::vector<MemberType> memberTypes;  // empty for the records that carry no types
    std::int32_t libraryId = 0;
};

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    Graph read() {
        graph_.streamBytes = bytes_.size();
        if (u8() != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
            malformed();
        graph_.rootId = i32();
        i32();  // header id
        const std::int32_t major = i32();
        const std::int32_t minor = i32();
        if (major != 1 || minor != 0)
            malformed();
        for (;;) {
            const auto type = static_cast<RecordType>(u8());
            if (type == RecordType::MessageEnd)
                break;
            if (type == RecordType::BinaryLibrary) {
                readLibrary();
                continue;
            }
            readObject(type, 0);
        }
        if (!graph_.root())
            malformed();
        for (const std::int32_t id : references_) {
            if (!graph_.find(id))
                malformed();
        }
        return std::move(graph_);
    }

private:
    // ------------------------------------------------------------- input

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

    // ------------------------------------------------------------- records

    void readLibrary() {
        const std::int32_t id = objectId();
        if (!graph_.libraries.emplace(id, lengthPrefixedString()).second)
            malformed();
    }

    Object& define(std::int32_t id, Object::Kind kind) {
        auto [it, inserted] = graph_.objects.try_emplace(id);
        if (!inserted)
            malformed();
        it->second.kind = kind;
        return it->second;
    }

    // The records that define an object; returns its id.
    std::int32_t readObject(RecordType type, int depth) {
        switch (type) {
            case RecordType::ClassWithId: {
                const std::int32_t id = objectId();
                const auto meta = metadata_.find(i32());
                if (meta == metadata_.end())
                    malformed();
                readClassValues(id, meta->second, depth);
                return id;
            }
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
                return readClass(type, depth);
            case RecordType::BinaryObjectString: {
                const std::int32_t id = objectId();
                define(id, Object::Kind::String).text = lengthPrefixedString();
                return id;
            }
            case RecordType::BinaryArray:
                return readBinaryArray(depth);
            case RecordType::ArraySinglePrimitive: {
                const std::int32_t id = objectId();
                const std::int32_t length = count();
                const PrimitiveType p = primitiveType();
                define(id, Object::Kind::Array).length = length;
                skipPrimitives(p, length);
                return id;
            }
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: {
                const std::int32_t id = objectId();
                const std::int32_t length = count();
                define(id, Object::Kind::Array).length = length;
                readElements(id, length, depth);
                return id;
            }
            default:
                malformed();
        }
    }

    std::int32_t readClass(RecordType type, int depth) {
        const std::int32_t id = objectId();
        ClassMetadata meta;
        meta.name = lengthPrefixedString();
        const std::int32_t members = count();
        need(static_cast<std::uint64_t>(members));  // every name takes at least a byte
        meta.memberNames = std::make_shared<std::vector<std::string>>();
        for (std::int32_t i = 0; i < members; ++i)
            meta.memberNames->push_back(lengthPrefixedString());
        const bool typed = type == RecordType::SystemClassWithMembersAndTypes ||
                           type == RecordType::ClassWithMembersAndTypes;
        if (typed)
            readMemberTypes(meta, members);
        if (type == RecordType::ClassWithMembers || type == RecordType::ClassWithMembersAndTypes) {
            meta.libraryId = objectId();
            if (!graph_.libraries.contains(meta.libraryId))
                malformed();
        }
        const auto [stored, inserted] = metadata_.emplace(id, std::move(meta));
        if (!inserted)
            malformed();
        readClassValues(id, stored->second, depth);
        return id;
    }

    void readMemberTypes(ClassMetadata& meta, std::int32_t members) {
        for (std::int32_t i = 0; i < members; ++i) {
            const std::uint8_t t = u8();
            if (t > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
                malformed();
            meta.memberTypes.push_back({static_cast<BinaryType>(t)});
        }
        for (MemberType& m : meta.memberTypes) {
            switch (m.type) {
                case BinaryType::Primitive:
                case BinaryType::PrimitiveArray:
                    m.primitive = primitiveType();
                    if (m.primitive == PrimitiveType::Null || m.primitive == PrimitiveType::String)
                        malformed();
                    break;
                case BinaryType::SystemClass:
                    lengthPrefixedString();
                    break;
                case BinaryType::Class:
                    lengthPrefixedString();
                    i32();  // the library of the member's class
                    break;
                default:
                    break;
            }
        }
    }

    void readClassValues(std::int32_t id, const ClassMetadata& meta, int depth) {
        std::vector<Value> values;
        for (size_t i = 0; i < meta.memberNames->size(); ++i) {
            const bool primitiveMember =
                !meta.memberTypes.empty() && meta.memberTypes[i].type == BinaryType::Primitive;
            values.push_back(primitiveMember ? primitive(meta.memberTypes[i].primitive)
                                             : valueRecord(depth));
        }
        // Defined after its members, as they may define objects of their own.
        Object& object = define(id, Object::Kind::Class);
        object.typeName = meta.name;
        object.libraryId = meta.libraryId;
        object.memberNames = meta.memberNames;
        object.memberValues = std::move(values);
    }

    std::int32_t readBinaryArray(int depth) {
        const std::int32_t id = objectId();
        const std::uint8_t shape = u8();
        const std::int32_t rank = i32();
        // Only one-dimensional arrays indexed from 0 are kept (jagged ones are arrays of those).
        if ((shape != static_cast<std::uint8_t>(BinaryArrayType::Single) &&
             shape != static_cast<std::uint8_t>(BinaryArrayType::Jagged)) ||
            rank != 1)
            malformed();
        const std::int32_t length = count();
        const std::uint8_t t = u8();
        if (t > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
            malformed();
        const auto elementType = static_cast<BinaryType>(t);
        PrimitiveType p = PrimitiveType::Null;
        switch (elementType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                p = primitiveType();
                break;
            case BinaryType::SystemClass:
                lengthPrefixedString();
                break;
            case BinaryType::Class:
                lengthPrefixedString();
                i32();
                break;
            default:
                break;
        }
        define(id, Object::Kind::Array).length = length;
        if (elementType == BinaryType::Primitive)
            skipPrimitives(p, length);
        else
            readElements(id, length, depth);
        return id;
    }

    // Elements of an array of references: values, nulls and runs of nulls.
    void readElements(std::int32_t arrayId, std::int32_t length, int depth) {
        std::vector<std::pair<std::int32_t, Value>> elements;
        std::int64_t index = 0;
        while (index < length) {
            const auto type = static_cast<RecordType>(u8());
            if (type == RecordType::ObjectNull || type == RecordType::ObjectNullMultiple256 ||
                type == RecordType::ObjectNullMultiple) {
                const std::int64_t nulls = type == RecordType::ObjectNull              ? 1
                                           : type == RecordType::ObjectNullMultiple256 ? u8()
                                                                                       : i32();
                if (nulls <= 0 || index + nulls > length)
                    malformed();
                index += nulls;
                continue;
            }
            elements.emplace_back(static_cast<std::int32_t>(index), valueRecord(type, depth));
            ++index;
        }
        graph_.objects.at(arrayId).elements = std::move(elements);
    }

    Value valueRecord(int depth) { return valueRecord(static_cast<RecordType>(u8()), depth); }

    // A member's or an element's value given as a record.
    Value valueRecord(RecordType type, int depth) {
        while (type == RecordType::BinaryLibrary) {
            readLibrary();
            type = static_cast<RecordType>(u8());
        }
        Value v;
        switch (type) {
            case RecordType::ObjectNull:
                return v;
            case RecordType::MemberReference:
                v.kind = Value::Kind::Reference;
                v.id = objectId();
                references_.push_back(v.id);
                return v;
            case RecordType::MemberPrimitiveTyped:
                return primitive(primitiveType());
            default:
                if (depth + 1 > kMaxNesting)
                    malformed();
                v.kind = Value::Kind::Reference;
                v.id = readObject(type, depth + 1);
                return v;
        }
    }

    std::span<const std::uint8_t> bytes_;
    size_t pos_ = 0;
    Graph graph_;
    std::unordered_map<std::int32_t, ClassMetadata> metadata_;
    std::vector<std::int32_t> references_;
};

}  // namespace

std::optional<Graph> readGraph(std::span<const std::uint8_t> bytes) {
    try {
        return Reader(bytes).read();
    } catch (const Malformed&) {
        return std::nullopt;
    }
}

}  // namespace lapline::nrbf
