#include "race/Countdown.h"

#include <algorithm>
#include <cmath>

#include "race/GameManager.h"

namespace lapline::countdown {

std::string_view text(float t, std::optional<float> startTime) {
    if (startTime)
        return t >= *startTime && t < *startTime + kGoShownFor ? "GO" : "";
    if (!(t >= 0))
        return "";
    static constexpr std::string_view kDigits[] = {"1", "2", "3"};
    const int left = static_cast<int>(std::ceil(GameManager::kStartDelay - t));
    return kDigits[std::clamp(left, 1, 3) - 1];
}

}  // namespace lapline::countdown
