#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/files/BoundedJson.h"

namespace lapline::json_record {

// A record names its fields once, in declaration order, for every reader and writer:
//     template <class Self, class Visit>
//     static void fields(Self& self, Visit&& visit) {
//         visit("name", self.name);
//         visit("imageUrls", self.imageUrls);
//     }
// Fields are texts, bools, 32-bit integers, reals, nested records and lists of these.
template <class T>
concept Record = requires(T& record) {
    T::fields(record, [](const char*, auto&) {});
};

// A member of the wrong type, or text that is not one JSON object. The message names the
// member's path ("gameList[2].imageUrls"), never its value.
class JsonRecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {

inline std::string memberPath(const std::string& parent, std::string_view name) {
    return parent.empty() ? std::string(name) : parent + "." + std::string(name);
}

[[noreturn]] inline void wrongType(const std::string& path, const char* expected) {
    throw JsonRecordError((path.empty() ? std::string("the document") : path) + " is not " +
                          expected);
}

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

template <class T>
void readValue(const nlohmann::json& value, T& into, const std::string& path);

template <Record T>
void readRecord(const nlohmann::json& object, T& into, const std::string& path) {
    if (!object.is_object())
        wrongType(path, "an object");
    T::fields(into, [&](const char* name, auto& field) {
        const auto member = object.find(name);
        if (member != object.end())
            readValue(*member, field, memberPath(path, name));
    });
}

template <class T>
void readValue(const nlohmann::json& value, T& into, const std::string& path) {
    if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string())
            wrongType(path, "a text");
        into = value.get_ref<const std::string&>();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean())
            wrongType(path, "true or false");
        into = value.get<bool>();
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
        constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
        const bool fits = value.is_number_unsigned()
                              ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax)
                              : value.is_number_integer() && value.get<std::int64_t>() >= kMin &&
                                    value.get<std::int64_t>() <= kMax;
        if (!fits)
            wrongType(path, "a 32-bit whole number");
        into = static_cast<std::int32_t>(value.get<std::int64_t>());
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!value.is_number())
            wrongType(path, "a number");
        into = value.get<T>();
    } else if constexpr (IsVector<T>::value) {
        if (!value.is_array())
            wrongType(path, "an array");
        T items;
        for (size_t i = 0; i < value.size(); ++i) {
            items.emplace_back();
            readValue(value[i], items.back(), path + "[" + std::to_string(i) + "]");
        }
        into = std::move(items);
    } else {
        static_assert(Record<T>, "a field of a JSON record has a type the reader does not know");
        readRecord(value, into, path);
    }
}

template <class T>
nlohmann::ordered_json writeValue(const T& value) {
    if constexpr (IsVector<T>::value) {
        auto items = nlohmann::ordered_json::array();
        for (const auto& item : value)
            items.push_back(writeValue(item));
        return items;
    } else if constexpr (Record<T>) {
        auto object = nlohmann::ordered_json::object();
        T::fields(value,
                  [&](const char* name, const auto& field) { object[name] = writeValue(field); });
        return object;
    } else {
        return nlohmann::ordered_json(value);
    }
}

}  // namespace detail

// Fills `into` from a JSON object by member name: a missing member keeps the field's value,
// members the record does not name are ignored, a member of the wrong type throws
// JsonRecordError (and leaves `into` partly filled).
template <Record T>
void read(const nlohmann::json& object, T& into) {
    detail::readRecord(object, into, "");
}

// Reads JSON text over a record: the members the text names replace fields, the others keep
// their values. False, with the reason in `error` and `into` unchanged, when the text is not
// one JSON object or a member has the wrong type.
template <Record T>
bool readOver(std::string_view text, T& into, std::string* error = nullptr) {
    // Bounded like every outside JSON: the text may come from a download.
    const JsonDocument document = parseBoundedJson(text, JsonLimits{});
    if (!document.value) {
        if (error) {
            const bool syntax = document.summary.starts_with("is not valid JSON");
            *error = syntax ? "the text is not JSON" : "the text " + document.summary;
        }
        return false;
    }
    T record = into;
    try {
        read(*document.value, record);
    } catch (const JsonRecordError& e) {
        if (error)
            *error = e.what();
        return false;
    }
    into = std::move(record);
    return true;
}

// A new record from JSON text, its fields' defaults where the text names no member.
template <Record T>
std::optional<T> parse(std::string_view text, std::string* error = nullptr) {
    T record{};
    if (!readOver(text, record, error))
        return std::nullopt;
    return record;
}

// The record as a JSON object, members in declaration order.
template <Record T>
nlohmann::ordered_json toJson(const T& record) {
    return detail::writeValue(record);
}

}  // namespace lapline::json_record
