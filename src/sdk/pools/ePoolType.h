#pragma once

#include <cstdint>
#include <string>

#include "engine/core/TypeRegistry.h"

namespace TovarnSDKSlim {

enum class ePoolType : std::int32_t { CoinUI = 0, Bulb = 1 };

// The member name ("CoinUI"), used in object names and messages; the number for other values.
std::string toString(ePoolType i_Type);

inline const auto& ePoolTypeType = lapline::TypeRegistry::shared()
                                       .add<ePoolType>(lapline::modules::Toolkit)
                                       .enumMembers({"CoinUI", "Bulb"});

}  // namespace TovarnSDKSlim
