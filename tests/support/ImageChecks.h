#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace lapline::test {

// Facts about pictures as a person would judge them, never exact pixels: rows bottom-up,
// as the renderer reads them back.
inline Color averageColor(const Texture& image, int x0, int y0, int width, int height) {
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(image.height, y0 + height); ++y) {
        for (int x = std::max(0, x0); x < std::min(image.width, x0 + width); ++x) {
            const Color c = image.pixel(x, y);
            r += c.r;
            g += c.g;
            b += c.b;
            ++n;
        }
    }
    if (n == 0)
        return Color::clear();
    return {static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n), 1};
}

inline float colorDistance(Color a, Color b) {
    return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

// Share of the region's pixels within `tolerance` of `color` on every channel.
inline float shareNear(const Texture& image, int x0, int y0, int width, int height, Color color,
                       float tolerance) {
    int hits = 0, n = 0;
    for (int y = std::max(0, y0); y < std::min(image.height, y0 + height); ++y) {
        for (int x = std::max(0, x0); x < std::min(image.width, x0 + width); ++x) {
            ++n;
            if (colorDistance(image.pixel(x, y), color) <= tolerance)
                ++hits;
        }
    }
    return n ? static_cast<float>(hits) / static_cast<float>(n) : 0.0f;
}

// Share of the region's pixels whose brightness stands apart from the region's mean by more
// than `contrast`: the strokes of text or a drawing, not a smooth sky or a flat panel.
inline float contrastShare(const Texture& image, int x0, int y0, int width, int height,
                           float contrast) {
    auto brightness = [](Color c) { return (c.r + c.g + c.b) / 3; };
    const float mean = brightness(averageColor(image, x0, y0, width, height));
    int hits = 0, n = 0;
    for (int y = std::max(0, y0); y < std::min(image.height, y0 + height); ++y) {
        for (int x = std::max(0, x0); x < std::min(image.width, x0 + width); ++x) {
            ++n;
            if (std::fabs(brightness(image.pixel(x, y)) - mean) > contrast)
                ++hits;
        }
    }
    return n ? static_cast<float>(hits) / static_cast<float>(n) : 0.0f;
}

// Sky: clearly more blue than red, and bright.
inline bool looksLikeSky(Color c) {
    return c.b > c.r + 0.1f && c.b > 0.55f;
}

// Mean of the channels' absolute differences over the whole picture, 0 ... 1.
inline float meanDifference(const Texture& a, const Texture& b) {
    if (a.width != b.width || a.height != b.height)
        return 1;
    double sum = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        sum += std::abs(static_cast<int>(a.pixels[i]) - static_cast<int>(b.pixels[i]));
    return static_cast<float>(sum / (255.0 * static_cast<double>(a.pixels.size())));
}

}  // namespace lapline::test
