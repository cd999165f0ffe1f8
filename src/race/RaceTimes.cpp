#include "race/RaceTimes.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace lapline {

namespace {
// Hundredths in whole numbers, so 59.999 s is 0:59.99 and never 0:60.00; the float nearest
// 67.42 (67.4199...) is still 1:07.42.
std::int64_t hundredths(float seconds) {
    return static_cast<std::int64_t>(std::floor(static_cast<double>(seconds) * 100 + 1e-3));
}
}  // namespace

std::string raceTimeText(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0 || seconds > 1e8f)
        return "-:--.--";
    const std::int64_t h = hundredths(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", static_cast<long long>(h / 6000),
                  static_cast<long long>(h / 100 % 60), static_cast<long long>(h % 100));
    return text;
}

std::string gapText(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0 || seconds > 1e8f)
        return "";
    if (seconds >= 60)
        return "+" + raceTimeText(seconds);
    const std::int64_t h = hundredths(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "+%lld.%02lld", static_cast<long long>(h / 100),
                  static_cast<long long>(h % 100));
    return text;
}

}  // namespace lapline
