#pragma once

#include <cstdint>

#include "engine/core/TypeRegistry.h"

namespace TovarnSDKSlim {

// Which analytics services the manager uses; a flag set. Values 1 and 2 are not used.
enum class eAnalyticsServices : std::int32_t {
    GoogleAnalytics = 4,
    Firebase = 8,
    GameAnalytics = 16,
    Facebook = 32,
    AppsFlyer = 64,
    EnableAds = 128,
    ALL = 252,
};

constexpr eAnalyticsServices operator|(eAnalyticsServices a, eAnalyticsServices b) {
    return static_cast<eAnalyticsServices>(static_cast<std::int32_t>(a) |
                                           static_cast<std::int32_t>(b));
}
constexpr eAnalyticsServices operator&(eAnalyticsServices a, eAnalyticsServices b) {
    return static_cast<eAnalyticsServices>(static_cast<std::int32_t>(a) &
                                           static_cast<std::int32_t>(b));
}
constexpr eAnalyticsServices operator~(eAnalyticsServices a) {
    return static_cast<eAnalyticsServices>(~static_cast<std::int32_t>(a));
}
// True when every flag of `flag` is set in `set`.
constexpr bool HasFlag(eAnalyticsServices set, eAnalyticsServices flag) {
    return (set & flag) == flag;
}

inline const auto& eAnalyticsServicesType =
    lapline::TypeRegistry::shared()
        .add<eAnalyticsServices>(lapline::modules::Toolkit)
        .enumMembers({"GoogleAnalytics", "Firebase", "GameAnalytics", "Facebook", "AppsFlyer",
                      "EnableAds", "ALL"});

}  // namespace TovarnSDKSlim
