#include <memory>

#include "engine/nrbf/NrbfGraph.h"
#include "engine/nrbf/NrbfInput.h"

namespace lapline::nrbf {

namespace {

using detail::malformed;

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

class Reader : private detail::Input {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : Input(bytes) {}

    Graph read() {
        graph_.streamBytes = size();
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

    Graph graph_;
    std::unordered_map<std::int32_t, ClassMetadata> metadata_;
    std::vector<std::int32_t> references_;
};

}  // namespace

std::optional<Graph> readGraph(std::span<const std::uint8_t> bytes) {
    try {
        return Reader(bytes).read();
    } catch (const detail::Malformed&) {
        return std::nullopt;
    }
}

}  // namespace lapline::nrbf
