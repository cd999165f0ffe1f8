#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/nrbf/NrbfFormat.h"

namespace lapline::nrbf {

// A member's or an array element's value as the stream holds it.
struct Value {
    enum class Kind : std::uint8_t { Null, Primitive, Reference };
    std::int64_t integer = 0;  // a primitive of a whole-number type, a bool or a char code
    std::int32_t id = 0;       // a reference: the object's id
    Kind kind = Kind::Null;
    PrimitiveType primitive = PrimitiveType::Null;

    bool isInteger() const;
};

// One object of a read graph: a class instance, a string or a one-dimensional array.
struct Object {
    enum class Kind { Class, String, Array };
    Kind kind = Kind::Class;
    std::string typeName;        // a class: its full type name
    std::int32_t libraryId = 0;  // a class: its library, 0 for the runtime's own classes
    // A class's members in stream order; objects of one class share the names.
    std::shared_ptr<const std::vector<std::string>> memberNames;
    std::vector<Value> memberValues;
    std::string text;         // a string, UTF-8 (invalid sequences read as U+FFFD)
    std::int32_t length = 0;  // an array
    // An array's elements that are not null, by ascending index. Null slots take no memory,
    // however many a stream declares.
    std::vector<std::pair<std::int32_t, Value>> elements;

    const Value* member(std::string_view name) const;
    Value element(std::int32_t index) const;
};

struct Graph {
    std::int32_t rootId = 0;
    std::unordered_map<std::int32_t, Object> objects;
    std::unordered_map<std::int32_t, std::string> libraries;
    std::size_t streamBytes = 0;  // the size of the stream it was read from

    const Object* find(std::int32_t id) const;
    const Object* root() const { return find(rootId); }
    // The object a value refers to; nullptr for a null, a primitive or an unknown id.
    const Object* resolve(const Value& value) const;
    // A class's library name, empty for the runtime's own classes.
    std::string_view libraryOf(const Object& object) const;
};

// Reads one serialized stream, header to message end. Anything malformed, truncated or
// inconsistent (an unknown record, a dangling reference, a length past the end) gives
// nothing. The bytes are untrusted: memory grows only with bytes actually read, nesting is
// bounded, and every step consumes input, so any input ends quickly.
std::optional<Graph> readGraph(std::span<const std::uint8_t> bytes);

}  // namespace lapline::nrbf
