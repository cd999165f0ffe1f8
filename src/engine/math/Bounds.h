#pragma once

#include <algorithm>

#include "engine/math/Vec.h"

namespace lapline {

// Axis-aligned box by its corners.
struct Bounds {
    Vec3 min, max;

    static constexpr Bounds fromCenterSize(Vec3 center, Vec3 size) {
        return {center - size * 0.5f, center + size * 0.5f};
    }
    constexpr Vec3 center() const { return (min + max) * 0.5f; }
    constexpr Vec3 size() const { return max - min; }
    void encapsulate(Vec3 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
    void encapsulate(const Bounds& b) {
        encapsulate(b.min);
        encapsulate(b.max);
    }
    friend constexpr bool operator==(const Bounds&, const Bounds&) = default;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    // The left and bottom edges are inside, the right and top edges outside.
    constexpr bool contains(Vec2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace lapline
