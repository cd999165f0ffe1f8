#pragma once

#include <optional>
#include <string_view>

namespace lapline::countdown {

// GO stays up this long after the start.
constexpr float kGoShownFor = 1.0f;

// What the start countdown shows at level time t: "3", "2" and "1" through the seconds before
// the opponents start (GameManager::kStartDelay; "1" holds until they do), "GO" for a moment
// from `startTime` on once the race has started, and nothing otherwise.
std::string_view text(float t, std::optional<float> startTime);

}  // namespace lapline::countdown
