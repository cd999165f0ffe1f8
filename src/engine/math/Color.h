#pragma once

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

}  // namespace lapline
