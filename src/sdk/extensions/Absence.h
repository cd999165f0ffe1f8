#pragma once

#include <type_traits>

#include "engine/core/Object.h"

namespace TovarnSDKSlim::ExtensionMethods::detail {

// The plain reference test: a pointer, handle or callback that was never set. A reference to
// an engine object that has since been destroyed still counts as set. Plain values are never
// absent.
template <class T>
bool isUnset(const T& value) {
    if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) {
        return value == nullptr;
    } else if constexpr (requires { value.isSet(); }) {
        return !value.isSet();
    } else if constexpr (std::is_class_v<T> && requires { static_cast<bool>(value); }) {
        return !static_cast<bool>(value);
    } else {
        return false;
    }
}

// Absent as an engine object: unset, or a scene object or component that was destroyed.
template <class T>
bool isAbsent(const T& value) {
    if constexpr (std::is_pointer_v<T> &&
                  std::is_base_of_v<lapline::Object, std::remove_cv_t<std::remove_pointer_t<T>>>) {
        return value == nullptr || !value->alive();
    } else if constexpr (requires { value.isSet(); }) {
        return !value;  // Ref: reads as absent once its target is destroyed
    } else {
        return isUnset(value);
    }
}

// The object a pointer-like value points at, or nullptr; the value itself for plain values.
template <class T>
const auto* pointee(const T& value) {
    if constexpr (std::is_pointer_v<T>) {
        return value;
    } else if constexpr (requires { value.get(); }) {
        return value.get();
    } else {
        return &value;
    }
}

// Whether the run-time type of what the value refers to is Type or derives from it. void
// stands for no type and matches nothing.
template <class Type, class T>
bool isOfType(const T& value) {
    if constexpr (std::is_void_v<Type>) {
        return false;
    } else {
        const auto* target = pointee(value);
        using Target = std::remove_cv_t<std::remove_pointer_t<decltype(target)>>;
        if (target == nullptr)
            return false;
        if constexpr (std::is_polymorphic_v<Target> && std::is_polymorphic_v<Type>) {
            return dynamic_cast<const Type*>(target) != nullptr;
        } else {
            return std::is_base_of_v<Type, Target> || std::is_same_v<Type, Target>;
        }
    }
}

}  // namespace TovarnSDKSlim::ExtensionMethods::detail
