#pragma once

#include <cstdint>

#include "engine/math/Color.h"

namespace lapline {

// Where text sits in its rectangle: the block vertically, each line horizontally.
enum class TextAlignment : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class FontWeight : std::uint8_t { Regular, Bold };

struct TextStyle {
    float pixelSize = 32;  // the font's em size on the screen
    Color color = Color::white();
    TextAlignment alignment = TextAlignment::UpperLeft;
    FontWeight weight = FontWeight::Regular;
    Color shadow = Color::clear();  // a drop shadow below right, unless fully clear
};

}  // namespace lapline
