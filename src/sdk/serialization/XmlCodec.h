#pragma once

#include <cctype>
#include <concepts>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "sdk/serialization/Guid.h"
#include "sdk/serialization/SerialRecord.h"
#include "sdk/serialization/ValueText.h"
#include "sdk/serialization/XmlTree.h"

// How member values map to XML elements:
// - texts, flags, numbers, enumerations (as their number) and GUIDs: the element's text;
// - 2- and 3-vectors: child elements x, y (, z); colours: r, g, b, a;
// - records: one child element per declared member, in declaration order;
// - lists: one child element per item, named after the item type ("int", "string",
//   "Vector3", the record's name, ...);
// - optional members: left out when empty.
// Reading ignores elements it does not know; members without an element keep their default.
namespace Serialization::XmlCodec {

template <class T>
std::string itemName();
template <class T>
void writeValue(const XmlNode& node, const T& value);
template <class T>
T readValue(const XmlNode& node);
template <Record T>
void writeMembers(const XmlNode& node, const T& record);
template <Record T>
T readMembers(const XmlNode& node);

template <class T>
std::string itemName() {
    if constexpr (std::same_as<T, std::string>) {
        return "string";
    } else if constexpr (std::same_as<T, bool>) {
        return "boolean";
    } else if constexpr (std::is_floating_point_v<T>) {
        return sizeof(T) == 4 ? "float" : "double";
    } else if constexpr (std::is_integral_v<T>) {
        constexpr const char* names[] = {"byte", "short", "int", "long"};
        const int index = sizeof(T) == 1 ? 0 : sizeof(T) == 2 ? 1 : sizeof(T) == 4 ? 2 : 3;
        const std::string name = names[index];
        return std::is_signed_v<T>
                   ? name
                   : "unsigned" + std::string(1, char(std::toupper(name[0]))) + name.substr(1);
    } else if constexpr (std::same_as<T, Guid>) {
        return "guid";
    } else if constexpr (std::same_as<T, lapline::Vec2>) {
        return "Vector2";
    } else if constexpr (std::same_as<T, lapline::Vec3>) {
        return "Vector3";
    } else if constexpr (std::same_as<T, lapline::Color>) {
        return "Color";
    } else if constexpr (std::is_enum_v<T>) {
        return lapline::shortTypeName(typeid(T));
    } else if constexpr (IsList<T>::value) {
        std::string item = itemName<typename T::value_type>();
        item[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(item[0])));
        return "ArrayOf" + item;
    } else {
        static_assert(Record<T>, "no XML form for this type");
        return recordName<T>();
    }
}

template <class T>
void writeValue(const XmlNode& node, const T& value) {
    static_assert(!IsOptional<T>::value, "optional values are supported as members only");
    if constexpr (std::same_as<T, std::string>) {
        node.setText(value);
    } else if constexpr (std::is_arithmetic_v<T> || std::same_as<T, Guid>) {
        node.setText(ValueText::format(value));
    } else if constexpr (std::is_enum_v<T>) {
        node.setText(ValueText::format(static_cast<std::underlying_type_t<T>>(value)));
    } else if constexpr (std::same_as<T, lapline::Vec2>) {
        writeValue(node.append("x"), value.x);
        writeValue(node.append("y"), value.y);
    } else if constexpr (std::same_as<T, lapline::Vec3>) {
        writeValue(node.append("x"), value.x);
        writeValue(node.append("y"), value.y);
        writeValue(node.append("z"), value.z);
    } else if constexpr (std::same_as<T, lapline::Color>) {
        writeValue(node.append("r"), value.r);
        writeValue(node.append("g"), value.g);
        writeValue(node.append("b"), value.b);
        writeValue(node.append("a"), value.a);
    } else if constexpr (IsList<T>::value) {
        using Item = typename T::value_type;
        const std::string name = itemName<Item>();
        for (const auto& item : value)
            writeValue<Item>(node.append(name), item);
    } else {
        writeMembers(node, value);
    }
}

// Fills the named float children of a structured value; missing ones keep their value.
template <class T>
T readFields(const XmlNode& node, T value,
             std::initializer_list<std::pair<const char*, float T::*>> fields) {
    for (const XmlNode& child : node.children()) {
        for (const auto& [name, field] : fields) {
            if (child.name() == name)
                value.*field = readValue<float>(child);
        }
    }
    return value;
}

template <class T>
T readValue(const XmlNode& node) {
    if constexpr (std::same_as<T, std::string>) {
        return node.text();
    } else if constexpr (std::is_arithmetic_v<T> || std::same_as<T, Guid>) {
        return ValueText::parse<T>(node.text());
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<T>(ValueText::parse<std::underlying_type_t<T>>(node.text()));
    } else if constexpr (std::same_as<T, lapline::Vec2>) {
        return readFields<T>(node, {}, {{"x", &T::x}, {"y", &T::y}});
    } else if constexpr (std::same_as<T, lapline::Vec3>) {
        return readFields<T>(node, {}, {{"x", &T::x}, {"y", &T::y}, {"z", &T::z}});
    } else if constexpr (std::same_as<T, lapline::Color>) {
        return readFields<T>(node, {}, {{"r", &T::r}, {"g", &T::g}, {"b", &T::b}, {"a", &T::a}});
    } else if constexpr (IsList<T>::value) {
        using Item = typename T::value_type;
        const std::string name = itemName<Item>();
        T list;
        for (const XmlNode& child : node.children()) {
            if (child.name() == name)
                list.push_back(readValue<Item>(child));
        }
        return list;
    } else {
        return readMembers<T>(node);
    }
}

template <Record T>
void writeMembers(const XmlNode& node, const T& record) {
    forEachMember<T>([&](const auto& m) {
        const auto& value = record.*(m.field);
        using Value = std::remove_cvref_t<decltype(value)>;
        if constexpr (IsOptional<Value>::value) {
            if (value)
                writeValue(node.append(m.name), *value);
        } else {
            writeValue(node.append(m.name), value);
        }
    });
}

template <Record T>
T readMembers(const XmlNode& node) {
    T record{};
    for (const XmlNode& child : node.children()) {
        forEachMember<T>([&](const auto& m) {
            if (child.name() != m.name)
                return;
            auto& field = record.*(m.field);
            using Value = std::remove_cvref_t<decltype(field)>;
            if constexpr (IsOptional<Value>::value)
                field = readValue<typename Value::value_type>(child);
            else
                field = readValue<Value>(child);
        });
    }
    return record;
}

}  // namespace Serialization::XmlCodec
