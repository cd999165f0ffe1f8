#include "analytics/kv.h"

namespace TovarnSDKSlim {

void kv::ClearValues() {
    IsString = false;
    IsLong = false;
    IsDouble = false;
    valueString.clear();
    valueLong = 0;
    valueDouble = 0;
}

void kv::SetValueString(std::string i_String) {
    ClearValues();
    valueString = std::move(i_String);
    IsString = true;
}

void kv::SetValueLong(std::int64_t i_Long) {
    ClearValues();
    valueLong = i_Long;
    IsLong = true;
}

void kv::SetValueDouble(double i_Double) {
    ClearValues();
    valueDouble = i_Double;
    IsDouble = true;
}

std::optional<kv::Value> kv::Read() const {
    if (IsString)
        return valueString;
    if (IsLong)
        return valueLong;
    if (IsDouble)
        return valueDouble;
    return std::nullopt;
}

}  // namespace TovarnSDKSlim
