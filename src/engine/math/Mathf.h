#pragma once

#include <algorithm>

namespace lapline {

constexpr float lerpClamped(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace lapline
