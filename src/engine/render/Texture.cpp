/*
 * Reads and writes single pixels of an in-memory image, converting between byte and 0 to 1
 * channels. Coordinates outside it read as clear and are ignored on writing.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace lapline {

namespace {
// Clamped first, as values past 1 would wrap in a byte; 0.5 becomes 128.
std::uint8_t toByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Color Texture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return Color::clear();
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    return {pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f,
            pixels[i + 3] / 255.0f};
}

void Texture::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    pixels[i] = toByte(c.r);
    pixels[i + 1] = toByte(c.g);
    pixels[i + 2] = toByte(c.b);
    pixels[i + 3] = toByte(c.a);
}

}  // namespace lapline
