#pragma once

#include <algorithm>

namespace lapline {

// RGBA colour, channels 0 ... 1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    friend constexpr bool operator==(Color, Color) = default;
};

// Lighter (f > 1) or darker (f < 1): each channel at most 1, the alpha kept.
constexpr Color shade(Color c, float f) {
    return {std::min(c.r * f, 1.0f), std::min(c.g * f, 1.0f), std::min(c.b * f, 1.0f), c.a};
}

}  // namespace lapline
