#include "race/RaceTimeText.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace lapline {

std::string raceTimeText(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0)
        return "-:--.--";
    const auto hundredths = static_cast<std::int64_t>(std::llround(double{seconds} * 100));
    char text[32];
    std::snprintf(
        text, sizeof text, "%lld:%02lld.%02lld", static_cast<long long>(hundredths / 6000),
        static_cast<long long>(hundredths / 100 % 60), static_cast<long long>(hundredths % 100));
    return text;
}

}  // namespace lapline
