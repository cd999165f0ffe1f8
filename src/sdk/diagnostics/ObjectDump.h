#pragma once

#include <concepts>
#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>

#include "engine/core/TypeName.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "sdk/serialization/Guid.h"
#include "sdk/serialization/SerialRecord.h"
#include "sdk/serialization/ValueText.h"

// A one-level text dump of an object for error reports. A record (see SerialRecord.h) shows
// its declared members with their values:
//     CarSave { carName = "Red", price = 100, spawn = (1, 2, 3), laps = [3 items],
//               spare = Wheel {...}, lap = null }
// Texts are quoted, lists give their count, nested records their name only. Other objects
// show their text: a text itself, a number, what operator<< writes, or else the type's name.
namespace ExceptionExtensions {

namespace dump {

template <class T>
concept Streamable = requires(std::ostream& out, const T& value) {
    out << value;
};

// One member's value, without going deeper.
template <class T>
std::string memberText(const T& value) {
    namespace VT = Serialization::ValueText;
    if constexpr (std::same_as<T, std::string>) {
        return "\"" + value + "\"";
    } else if constexpr (std::is_arithmetic_v<T>) {
        return VT::format(value);
    } else if constexpr (std::is_enum_v<T>) {
        return VT::format(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::same_as<T, Serialization::Guid>) {
        return value.toString();
    } else if constexpr (std::same_as<T, lapline::Vec2>) {
        return "(" + VT::format(value.x) + ", " + VT::format(value.y) + ")";
    } else if constexpr (std::same_as<T, lapline::Vec3>) {
        return "(" + VT::format(value.x) + ", " + VT::format(value.y) + ", " + VT::format(value.z) +
               ")";
    } else if constexpr (std::same_as<T, lapline::Color>) {
        return "RGBA(" + VT::format(value.r) + ", " + VT::format(value.g) + ", " +
               VT::format(value.b) + ", " + VT::format(value.a) + ")";
    } else if constexpr (Serialization::IsOptional<T>::value) {
        return value ? memberText(*value) : std::string("null");
    } else if constexpr (Serialization::IsList<T>::value) {
        return "[" + std::to_string(value.size()) + (value.size() == 1 ? " item]" : " items]");
    } else if constexpr (Serialization::Record<T>) {
        return Serialization::recordName<T>() + " {...}";
    } else if constexpr (Streamable<T>) {
        std::ostringstream out;
        out << value;
        return out.str();
    } else {
        return lapline::typeName<T>();
    }
}

}  // namespace dump

template <class T>
std::string ObjectDump(const T& obj) {
    if constexpr (Serialization::Record<T>) {
        std::string text = Serialization::recordName<T>() + " {";
        bool first = true;
        Serialization::forEachMember<T>([&](const auto& m) {
            text += first ? " " : ", ";
            first = false;
            text += std::string(m.name) + " = " + dump::memberText(obj.*(m.field));
        });
        return text + (first ? "}" : " }");
    } else if constexpr (std::same_as<T, std::string>) {
        return obj;
    } else {
        return dump::memberText(obj);
    }
}

}  // namespace ExceptionExtensions
