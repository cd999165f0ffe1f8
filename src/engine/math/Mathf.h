#pragma once

#include <algorithm>

namespace lapline {

constexpr float lerpClamped(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// value moved toward target by at most maxDelta.
constexpr float moveToward(float value, float target, float maxDelta) {
    return value + std::clamp(target - value, -maxDelta, maxDelta);
}

}  // namespace lapline
