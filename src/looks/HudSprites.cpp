#include "looks/HudSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/math/Vec.h"
#include "looks/SpriteOf.h"

namespace lapline::hud_sprites {

namespace {

constexpr int kSize = 256;
constexpr Color kGold{1.0f, 0.84f, 0.25f, 1};
constexpr Color kShade{0.05f, 0.05f, 0.08f, 0.65f};

// A square picture from a colour for each point: distance from the centre (0 ... 1 at the
// edge) and angle (degrees counter-clockwise from the right).
std::shared_ptr<const Sprite> draw(const char* name,
                                   const std::function<Color(float r, float angle)>& colour) {
    auto texture = std::make_shared<Texture>(kSize, kSize);
    const float c = (kSize - 1) * 0.5f;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float dx = (static_cast<float>(x) - c) / c;
            const float dy = (static_cast<float>(y) - c) / c;
            texture->setPixel(x, y, colour(std::hypot(dx, dy), std::atan2(dy, dx) * kRadToDeg));
        }
    }
    return spriteOf(std::move(texture), name);
}

}  // namespace

std::shared_ptr<const Sprite> steeringWheel() {
    static const auto sprite = draw("SteeringWheel", [](float r, float a) {
        const float x = r * std::cos(a * kDegToRad), y = r * std::sin(a * kDegToRad);
        const bool ring = r > 0.78f && r < 0.98f;
        // Spokes to the left, the right and down, as on a car's wheel.
        const bool spoke = r < 0.8f && (std::fabs(y) < 0.09f || (y < 0 && std::fabs(x) < 0.09f));
        if (ring && std::fabs(a - 90) < 6)
            return kGold;
        return ring || spoke || r < 0.25f ? Color::white() : Color::clear();
    });
    return sprite;
}

std::shared_ptr<const Sprite> speedDial() {
    // Drawn whole, shown by its upper half: the lower half holds nothing.
    static const auto sprite = [] {
        auto whole = draw("SpeedDial", [](float r, float a) {
            if (a < 0 || r > 0.98f)
                return Color::clear();
            const float tick = std::fabs(std::remainder(a, 18.0f));
            if (r > 0.8f && r < 0.95f && tick < 1.2f)
                return Color::white();
            if (r > 0.93f)
                return Color::white();  // the rim
            return kShade;
        });
        auto half = std::make_shared<Sprite>(*whole);
        half->rect = {0, kSize / 2.0f, kSize, kSize / 2.0f};
        return std::shared_ptr<const Sprite>(std::move(half));
    }();
    return sprite;
}

std::shared_ptr<const Sprite> dot() {
    static const auto sprite = draw("Dot", [](float r, float) {
        if (r > 0.98f)
            return Color::clear();
        return r > 0.72f ? Color{0.05f, 0.05f, 0.08f, 0.9f} : Color::white();
    });
    return sprite;
}

MapFit fitMap(const std::vector<Vec3>& line, float margin) {
    if (line.empty())
        return {};
    float x0 = line.front().x, x1 = x0, z0 = line.front().z, z1 = z0;
    for (const Vec3& p : line) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        z0 = std::min(z0, p.z);
        z1 = std::max(z1, p.z);
    }
    const float spare = std::max({x1 - x0, z1 - z0, 1.0f}) * margin;
    return {x0 - spare, z0 - spare, std::max(x1 - x0, 1.0f) + 2 * spare,
            std::max(z1 - z0, 1.0f) + 2 * spare};
}

std::shared_ptr<const Sprite> trackMap(const std::vector<Vec3>& line, const MapFit& fit,
                                       Vec3 finish, float finishYaw) {
    constexpr int kLonger = 256;
    constexpr float kEdge = 6.5f, kBand = 4.0f;  // pixels either side of the line
    const float longer = std::max(fit.width, fit.height);
    const int width = std::max(16, static_cast<int>(std::lround(kLonger * fit.width / longer)));
    const int height = std::max(16, static_cast<int>(std::lround(kLonger * fit.height / longer)));
    auto texture = std::make_shared<Texture>(width, height);
    auto toPixels = [&](Vec3 p) {
        const Vec2 f = fit.toMap(p);
        return Vec2{f.x * static_cast<float>(width), f.y * static_cast<float>(height)};
    };
    auto stamp = [&](Vec2 at, float radius, auto colour) {
        const int r = static_cast<int>(std::ceil(radius));
        for (int y = -r; y <= r; ++y) {
            for (int x = -r; x <= r; ++x) {
                const int px = static_cast<int>(at.x) + x, py = static_cast<int>(at.y) + y;
                if (px < 0 || py < 0 || px >= width || py >= height)
                    continue;
                const float d = std::hypot(static_cast<float>(px) + 0.5f - at.x,
                                           static_cast<float>(py) + 0.5f - at.y);
                if (d <= radius)
                    texture->setPixel(px, py, colour(d));
            }
        }
    };
    auto alongLine = [&](auto visit) {
        for (size_t i = 0; i < line.size(); ++i) {
            const Vec2 a = toPixels(line[i]), b = toPixels(line[(i + 1) % line.size()]);
            const int steps =
                std::max(1, static_cast<int>(std::ceil(std::hypot(b.x - a.x, b.y - a.y))));
            for (int k = 0; k < steps; ++k)
                visit(a + (b - a) * (static_cast<float>(k) / static_cast<float>(steps)));
        }
    };
    alongLine([&](Vec2 at) { stamp(at, kEdge, [](float) { return Color{0, 0, 0, 0.7f}; }); });
    alongLine([&](Vec2 at) {
        stamp(at, kBand, [](float) { return Color{0.92f, 0.93f, 0.96f, 0.95f}; });
    });
    // The finish: a short chequered bar across the band.
    const float yaw = finishYaw * kDegToRad;
    const Vec2 across{std::cos(yaw), -std::sin(yaw)};  // the line's right, on the map
    const Vec2 mid = toPixels(finish);
    for (int k = -3; k <= 3; ++k) {
        const Color c = k % 2 == 0 ? Color{0.1f, 0.1f, 0.1f, 1} : Color::white();
        stamp(mid + across * (1.6f * static_cast<float>(k)), 1.4f, [c](float) { return c; });
    }
    return spriteOf(std::move(texture), "TrackMap");
}

}  // namespace lapline::hud_sprites
