#pragma once

#include <charconv>
#include <cmath>
#include <concepts>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "engine/core/NumberText.h"
#include "sdk/serialization/Guid.h"
#include "sdk/serialization/SerializationErrors.h"

// Text forms of single values, the same whatever the locale: numbers in the shortest form that
// reads back exactly, "true" / "false", GUIDs with dashes.
namespace Serialization::ValueText {

template <class T>
concept Number = std::is_arithmetic_v<T> && !std::same_as<T, bool>;

inline std::string format(bool value) {
    return value ? "true" : "false";
}

template <Number T>
std::string format(T value) {
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(value))
            return "NaN";
        if (std::isinf(value))
            return value > 0 ? "INF" : "-INF";
    }
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ec == std::errc() ? end : buffer);
}

inline std::string format(const Guid& value) {
    return value.toString();
}

inline std::string_view trimmed(std::string_view text) {
    constexpr std::string_view space = " \t\r\n";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// Surrounding white space is allowed; anything else that is not the value raises FormatError.
template <class T>
T parse(std::string_view text);

template <>
inline bool parse<bool>(std::string_view text) {
    const std::string_view t = trimmed(text);
    if (t == "true" || t == "1")
        return true;
    if (t == "false" || t == "0")
        return false;
    throw FormatError("not a flag: \"" + std::string(text) + "\"");
}

template <Number T>
T parseNumber(std::string_view text) {
    std::string_view t = trimmed(text);
    if constexpr (std::is_floating_point_v<T>) {
        if (t == "NaN")
            return std::numeric_limits<T>::quiet_NaN();
        if (t == "INF" || t == "Infinity")
            return std::numeric_limits<T>::infinity();
        if (t == "-INF" || t == "-Infinity")
            return -std::numeric_limits<T>::infinity();
    }
    if (t.size() > 1 && t.front() == '+' && t[1] != '-')
        t.remove_prefix(1);
    T value{};
    const auto [end, ec] = lapline::fromChars(t.data(), t.data() + t.size(), value);
    if (t.empty() || ec == std::errc::invalid_argument || end != t.data() + t.size())
        throw FormatError("not a number: \"" + std::string(text) + "\"");
    if (ec == std::errc::result_out_of_range)
        throw FormatError("number out of range: \"" + std::string(text) + "\"");
    return value;
}

template <class T>
T parse(std::string_view text) {
    if constexpr (Number<T>) {
        return parseNumber<T>(text);
    } else if constexpr (std::same_as<T, Guid>) {
        const auto guid = Guid::parse(trimmed(text));
        if (!guid)
            throw FormatError("not a GUID: \"" + std::string(text) + "\"");
        return *guid;
    } else {
        static_assert(Number<T>, "no text form for this type");
    }
}

}  // namespace Serialization::ValueText
