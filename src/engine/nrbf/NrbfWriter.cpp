#include "engine/nrbf/NrbfWriter.h"

#include <deque>
#include <map>
#include <unordered_map>

namespace lapline::nrbf {

namespace {

// Object ids as the formatter hands them out: every look-up of an object takes the next
// number, whether or not the object is new, except a look-up of the very object looked up
// last. New objects get the number taken; known ones keep theirs.
class IdGenerator {
public:
    struct Id {
        std::int32_t id;
        bool isNew;
    };
    Id get(const void* object) {
        if (object == previous_)
            return {previousId_, false};
        const std::int32_t candidate = next_++;
        const auto [it, inserted] = ids_.try_emplace(object, candidate);
        previous_ = object;
        previousId_ = it->second;
        return {it->second, inserted};
    }
    std::int32_t known(const void* object) const { return ids_.at(object); }

private:
    std::int32_t next_ = 1;
    const void* previous_ = nullptr;
    std::int32_t previousId_ = 0;
    std::unordered_map<const void*, std::int32_t> ids_;
};

class Formatter {
public:
    std::vector<std::uint8_t> write(const Node& root) {
        const std::int32_t rootId = ids_.get(&root).id;
        u8(RecordType::SerializedStreamHeader);
        i32(rootId);
        i32(-1);  // header id
        i32(1);   // major version
        i32(0);   // minor version
        queue_.push_back(&root);
        while (!queue_.empty()) {
            const Node* node = queue_.front();
            queue_.pop_front();
            writeQueued(*node, ids_.known(node));
        }
        u8(RecordType::MessageEnd);
        return std::move(out_);
    }

private:
    // ------------------------------------------------------------- output

    void u8(std::uint8_t b) { out_.push_back(b); }
    void u8(RecordType t) { out_.push_back(static_cast<std::uint8_t>(t)); }
    void i32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            out_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    }
    void lengthPrefixed(const std::string& s) {
        auto length = static_cast<std::uint32_t>(s.size());
        do {
            const auto low = static_cast<std::uint8_t>(length & 0x7F);
            length >>= 7;
            out_.push_back(length ? (low | 0x80) : low);
        } while (length);
        out_.insert(out_.end(), s.begin(), s.end());
    }

    // ------------------------------------------------------------- records

    // A library gets its id, and its record, the first time an object needs it.
    std::int32_t library(const std::string& name) {
        if (name.empty())
            return 0;
        const auto [it, inserted] = libraries_.try_emplace(name, 0);
        if (inserted) {
            it->second = ids_.get(&it->first).id;
            u8(RecordType::BinaryLibrary);
            i32(it->second);
            lengthPrefixed(name);
        }
        return it->second;
    }

    void writeQueued(const Node& node, std::int32_t id) {
        if (node.kind == Node::Kind::Class)
            writeClass(node, id);
        else if (node.kind == Node::Kind::Array)
            writeArray(node, id);
        else
            writeString(node, id);
    }

    void writeClass(const Node& node, std::int32_t id) {
        const std::int32_t libraryId = library(node.library);
        for (const Member& m : node.members) {
            if (m.type.binaryType == BinaryType::Class)
                library(m.type.library);
        }
        const auto known = metadata_.find(node.typeName);
        if (known != metadata_.end()) {
            u8(RecordType::ClassWithId);
            i32(id);
            i32(known->second);
        } else {
            metadata_.emplace(node.typeName, id);
            u8(libraryId ? RecordType::ClassWithMembersAndTypes
                         : RecordType::SystemClassWithMembersAndTypes);
            i32(id);
            lengthPrefixed(node.typeName);
            i32(static_cast<std::int32_t>(node.members.size()));
            for (const Member& m : node.members)
                lengthPrefixed(m.name);
            for (const Member& m : node.members)
                u8(static_cast<std::uint8_t>(m.type.binaryType));
            for (const Member& m : node.members)
                typeInfo(m.type);
            if (libraryId)
                i32(libraryId);
        }
        for (const Member& m : node.members) {
            if (const auto* number = std::get_if<std::int32_t>(&m.value))
                i32(*number);
            else if (const auto* object = std::get_if<NodeRef>(&m.value); object && *object)
                reference(**object);
            else
                u8(RecordType::ObjectNull);
        }
    }

    void typeInfo(const MemberType& t) {
        switch (t.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                u8(static_cast<std::uint8_t>(t.primitive));
                break;
            case BinaryType::SystemClass:
                lengthPrefixed(t.className);
                break;
            case BinaryType::Class:
                lengthPrefixed(t.className);
                i32(library(t.library));
                break;
            default:
                break;
        }
    }

    void writeArray(const Node& node, std::int32_t id) {
        const auto length = static_cast<std::int32_t>(node.elements.size());
        if (node.elementType.binaryType == BinaryType::String) {
            u8(RecordType::ArraySingleString);
            i32(id);
            i32(length);
        } else {
            const std::int32_t libraryId = library(node.elementType.library);
            u8(RecordType::BinaryArray);
            i32(id);
            u8(static_cast<std::uint8_t>(BinaryArrayType::Single));
            i32(1);  // rank
            i32(length);
            u8(static_cast<std::uint8_t>(node.elementType.binaryType));
            lengthPrefixed(node.elementType.className);
            if (node.elementType.binaryType == BinaryType::Class)
                i32(libraryId);
        }
        std::int32_t nulls = 0;
        for (const NodeRef& element : node.elements) {
            if (!element) {
                ++nulls;
                continue;
            }
            writeNulls(nulls);
            nulls = 0;
            reference(*element);
        }
        writeNulls(nulls);
    }

    void writeNulls(std::int32_t count) {
        if (count == 1) {
            u8(RecordType::ObjectNull);
        } else if (count > 1 && count < 256) {
            u8(RecordType::ObjectNullMultiple256);
            u8(static_cast<std::uint8_t>(count));
        } else if (count >= 256) {
            u8(RecordType::ObjectNullMultiple);
            i32(count);
        }
    }

    void writeString(const Node& node, std::int32_t id) {
        u8(RecordType::BinaryObjectString);
        i32(id);
        lengthPrefixed(node.text);
    }

    // A string is written where it is first met; any other object is queued and referred to.
    void reference(const Node& node) {
        const auto [id, isNew] = ids_.get(&node);
        if (node.kind == Node::Kind::String && isNew) {
            writeString(node, id);
            return;
        }
        if (isNew)
            queue_.push_back(&node);
        u8(RecordType::MemberReference);
        i32(id);
    }

    std::vector<std::uint8_t> out_;
    IdGenerator ids_;
    std::deque<const Node*> queue_;
    std::map<std::string, std::int32_t> libraries_;
    std::map<std::string, std::int32_t> metadata_;  // type name -> the object with its record
};

}  // namespace

std::vector<std::uint8_t> writeGraph(const Node& root) {
    return Formatter().write(root);
}

}  // namespace lapline::nrbf
