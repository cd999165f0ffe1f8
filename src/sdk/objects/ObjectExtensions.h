#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <type_traits>

#include "sdk/serialization/SerialRecord.h"
#include "sdk/serialization/XmlSerializationExtensions.h"

// Type tests and deep copies. The object tests take anything that points: a plain pointer, a
// smart pointer or an engine reference (Ref), where a destroyed target counts as absent, as
// everywhere in the engine.
namespace ObjectExtensions {

namespace detail {

template <class P>
concept PointerLike = std::is_pointer_v<P> || requires(const P& p) {
    { p.get() } -> std::convertible_to<const volatile void*>;
};

template <PointerLike P>
auto* rawPointer(const P& p) {
    if constexpr (std::is_pointer_v<P>)
        return p;
    else
        return p.get();
}

}  // namespace detail

// True when obj is present and a T or derived from T.
template <class T, detail::PointerLike P>
bool IsA(const P& obj) {
    const auto* p = detail::rawPointer(obj);
    using U = std::remove_cv_t<std::remove_pointer_t<decltype(p)>>;
    if (!p)
        return false;
    if constexpr (std::is_base_of_v<T, U> || std::is_same_v<T, U>) {
        return true;
    } else if constexpr (std::is_polymorphic_v<U> && std::is_class_v<T>) {
        return dynamic_cast<const T*>(p) != nullptr;
    } else {
        return false;
    }
}

template <class T>
bool IsA(std::nullptr_t) {
    return false;
}

// Also true for an absent object.
template <class T, class P>
bool IsNotA(const P& obj) {
    return !IsA<T>(obj);
}

// obj viewed as a T when it is one, otherwise nullptr.
template <class T, detail::PointerLike P>
auto* As(const P& obj) {
    auto* p = detail::rawPointer(obj);
    using U = std::remove_pointer_t<decltype(p)>;
    using Out = std::conditional_t<std::is_const_v<U>, const T, T>;
    if constexpr (std::is_base_of_v<T, std::remove_cv_t<U>> ||
                  std::is_same_v<T, std::remove_cv_t<U>>) {
        return static_cast<Out*>(p);
    } else if constexpr (std::is_polymorphic_v<U> && std::is_class_v<T>) {
        return dynamic_cast<Out*>(p);
    } else {
        return static_cast<Out*>(nullptr);
    }
}

template <detail::PointerLike P>
bool HasValue(const P& obj) {
    return detail::rawPointer(obj) != nullptr;
}

template <class V>
bool HasValue(const std::optional<V>& obj) {
    return obj.has_value();
}

// A deep copy through the XML text form: only what the record's XML form carries is copied,
// every other field comes back with its default.
template <Serialization::Record T>
T Clone(const T& item) {
    using namespace XmlSerializationExtensions;
    return *XMLDeserialize_ToObject<T>(XMLSerialize_ToString(item));
}

// Absent for an absent item.
template <Serialization::Record T>
std::optional<T> Clone(const T* item) {
    if (!item)
        return std::nullopt;
    return Clone(*item);
}

}  // namespace ObjectExtensions
