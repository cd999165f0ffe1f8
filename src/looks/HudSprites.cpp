#include "looks/HudSprites.h"

#include <cmath>
#include <functional>

#include "engine/math/Vec.h"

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
    texture->name = name;
    const float c = (kSize - 1) * 0.5f;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float dx = (static_cast<float>(x) - c) / c;
            const float dy = (static_cast<float>(y) - c) / c;
            texture->setPixel(x, y, colour(std::hypot(dx, dy), std::atan2(dy, dx) * kRadToDeg));
        }
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::move(texture);
    sprite->rect = {0, 0, kSize, kSize};
    sprite->name = name;
    return sprite;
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
    static const auto sprite = draw("SpeedDial", [](float r, float a) {
        if (a < 0 || r > 0.98f)
            return Color::clear();
        const float tick = std::fabs(std::remainder(a, 18.0f));
        if (r > 0.8f && r < 0.95f && tick < 1.2f)
            return Color::white();
        if (r > 0.93f)
            return Color::white();  // the rim
        return kShade;
    });
    return sprite;
}

}  // namespace lapline::hud_sprites
