#pragma once

#include <cstdint>
#include <string>

namespace TovarnSDKSlim {

enum class ePoolType : std::int32_t { CoinUI = 0, Bulb = 1 };

// The member name ("CoinUI"), used in object names and messages; the number for other values.
std::string toString(ePoolType i_Type);

}  // namespace TovarnSDKSlim
