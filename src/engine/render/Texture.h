#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"

namespace lapline {

// An image in memory: RGBA, 8 bits a channel, rows from the bottom up.
struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4

    Texture() = default;
    Texture(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}
    Color pixel(int x, int y) const;
    void setPixel(int x, int y, Color c);
};

// A rectangle of a texture shown in the UI.
struct Sprite {
    std::shared_ptr<const Texture> texture;
    Rect rect;
    Vec2 pivot{0.5f, 0.5f};  // fraction of the rectangle
    float pixelsPerUnit = 100;
    std::string name;
};

}  // namespace lapline
