#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/TypeName.h"

// A record declares its members once, and that declaration drives the XML form (writing and
// reading) and the object dump of error reports:
//
//     struct CarSave {
//         std::string carName;
//         int price = 0;
//         static constexpr auto serialMembers() {
//             return std::tuple{Serialization::member("carName", &CarSave::carName),
//                               Serialization::member("price", &CarSave::price)};
//         }
//     };
//
// The XML element of a record is named after its class (without namespace), or after
// `static constexpr std::string_view serialName` when the record declares one.
namespace Serialization {

// Value kinds the record forms treat apart.
template <class T>
struct IsList : std::false_type {};
template <class E, class A>
struct IsList<std::vector<E, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class E>
struct IsOptional<std::optional<E>> : std::true_type {};

template <class Owner, class Value>
struct Member {
    std::string_view name;
    Value Owner::*field;
};

template <class Owner, class Value>
constexpr Member<Owner, Value> member(std::string_view name, Value Owner::*field) {
    return {name, field};
}

template <class T>
concept Record = std::is_class_v<T> && std::default_initializable<T> && requires {
    T::serialMembers();
};

// Calls f with each Member of T, in declaration order.
template <Record T, class F>
void forEachMember(F&& f) {
    std::apply([&](const auto&... m) { (f(m), ...); }, T::serialMembers());
}

template <Record T>
std::string recordName() {
    if constexpr (requires { T::serialName; }) {
        return std::string(T::serialName);
    } else {
        return lapline::shortTypeName(typeid(T));
    }
}

}  // namespace Serialization
