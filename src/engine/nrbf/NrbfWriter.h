#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/nrbf/NrbfFormat.h"

namespace lapline::nrbf {

struct Node;
// An object to write. Two references to one node write it once and refer to it after.
using NodeRef = std::shared_ptr<const Node>;

// How a class record describes a member's type.
struct MemberType {
    BinaryType binaryType = BinaryType::String;
    PrimitiveType primitive = PrimitiveType::Int32;  // Primitive
    std::string className;                           // Class and SystemClass
    std::string library;                             // Class: its library's full name

    static MemberType of(BinaryType type) {
        MemberType t;
        t.binaryType = type;
        return t;
    }
    static MemberType string() { return of(BinaryType::String); }
    static MemberType stringArray() { return of(BinaryType::StringArray); }
    static MemberType int32() { return of(BinaryType::Primitive); }
    static MemberType ofClass(std::string name, std::string library) {
        MemberType t = of(BinaryType::Class);
        t.className = std::move(name);
        t.library = std::move(library);
        return t;
    }
    static MemberType systemClass(std::string name) {
        MemberType t = of(BinaryType::SystemClass);
        t.className = std::move(name);
        return t;
    }
};

struct Member {
    std::string name;
    MemberType type;
    // Nothing (null), an Int32 primitive, or an object.
    std::variant<std::monostate, std::int32_t, NodeRef> value;
};

struct Node {
    enum class Kind { Class, String, Array };
    Kind kind = Kind::Class;
    // A class: its full type name and library (empty for the runtime's own classes).
    std::string typeName;
    std::string library;
    std::vector<Member> members;
    // A string.
    std::string text;
    // A one-dimensional array of strings or of class instances; nullptr elements are null.
    MemberType elementType;
    std::vector<NodeRef> elements;
};

// The stream the runtime's binary formatter writes for the graph below `root`, byte for
// byte: the same records, object ids, metadata reuse and null runs, in the same order.
std::vector<std::uint8_t> writeGraph(const Node& root);

}  // namespace lapline::nrbf
