#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace TovarnSDKSlim {

// The typed parameter of an analytics event: a key and one text, integer or real value.
struct kv {
    std::string key;
    bool IsString = false;
    std::string valueString;
    bool IsLong = false;
    std::int64_t valueLong = 0;
    bool IsDouble = false;
    double valueDouble = 0;

    // Clears every value and flag; the key stays.
    void ClearValues();
    void SetValueString(std::string i_String);
    void SetValueLong(std::int64_t i_Long);
    void SetValueDouble(double i_Double);

    using Value = std::variant<std::string, std::int64_t, double>;
    // The value of the first flag set, in the order IsString, IsLong, IsDouble; nothing when
    // no flag is set (readers skip such a record).
    std::optional<Value> Read() const;
};

}  // namespace TovarnSDKSlim
