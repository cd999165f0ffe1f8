#include "looks/MenuArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "looks/SpriteOf.h"

namespace lapline::menu_art {

namespace {

constexpr Color kRoad{0.36f, 0.36f, 0.38f, 1};
constexpr Color kFence{0.85f, 0.85f, 0.80f, 1};
constexpr Color kLine = Color::white();

// Every pixel whose centre `inside` accepts gets the colour.
void paint(Texture& t, Color c, const std::function<bool(float, float)>& inside) {
    for (int y = 0; y < t.height; ++y) {
        for (int x = 0; x < t.width; ++x) {
            if (inside(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f))
                t.setPixel(x, y, c);
        }
    }
}

float cross(Vec2 a, Vec2 b, Vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Both windings count.
void fillTriangle(Texture& t, Vec2 a, Vec2 b, Vec2 c, Color color) {
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(t.width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(t.height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const float e0 = cross(a, b, p), e1 = cross(b, c, p), e2 = cross(c, a, p);
            if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0))
                t.setPixel(x, y, color);
        }
    }
}

void drawLine(Texture& t, Vec2 a, Vec2 b, float width, Color color) {
    const Vec2 d = b - a;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len < 1e-4f)
        return;
    const Vec2 n{-d.y / len * width * 0.5f, d.x / len * width * 0.5f};
    fillTriangle(t, a + n, b + n, b - n, color);
    fillTriangle(t, a + n, b - n, a - n, color);
}

void drawPadlock(Texture& t, float cx, float cy, float size, Color color) {
    const float body = size * 0.55f;
    paint(t, color, [&](float x, float y) {
        const bool inBody =
            std::fabs(x - cx) <= body * 0.5f && y >= cy - body * 0.6f && y <= cy + body * 0.25f;
        const float dx = x - cx, dy = y - (cy + body * 0.25f);
        const float r = std::sqrt(dx * dx + dy * dy);
        const bool inShackle = dy >= 0 && r <= body * 0.42f && r >= body * 0.26f;
        return inBody || inShackle;
    });
}

}  // namespace

std::shared_ptr<const Sprite> arrow(bool pointsRight, bool locked) {
    auto t = std::make_shared<Texture>(64, 64);
    const Color c = locked ? Color{0.45f, 0.45f, 0.5f, 1} : Color::white();
    const float tip = pointsRight ? 56.0f : 8.0f, back = pointsRight ? 10.0f : 54.0f;
    fillTriangle(*t, {back, 6}, {back, 58}, {tip, 32}, c);
    if (locked)
        drawPadlock(*t, 32, 30, 30, Color{1, 0.84f, 0.25f, 1});
    return spriteOf(std::move(t), std::string(pointsRight ? "arrow_right" : "arrow_left") +
                                      (locked ? "_locked" : ""));
}

std::shared_ptr<const Sprite> padlock() {
    auto t = std::make_shared<Texture>(64, 64);
    drawPadlock(*t, 32, 30, 56, Color{1, 0.84f, 0.25f, 1});
    return spriteOf(std::move(t), "padlock");
}

std::shared_ptr<const Sprite> coin() {
    auto t = std::make_shared<Texture>(64, 64);
    paint(*t, Color{1, 0.84f, 0.25f, 1}, [](float x, float y) {
        return (x - 32) * (x - 32) + (y - 32) * (y - 32) <= 28.0f * 28.0f;
    });
    paint(*t, Color{0.85f, 0.62f, 0.1f, 1}, [](float x, float y) {
        const float r2 = (x - 32) * (x - 32) + (y - 32) * (y - 32);
        return r2 <= 20.0f * 20.0f && r2 >= 16.0f * 16.0f;
    });
    return spriteOf(std::move(t), "coin");
}

std::shared_ptr<Mesh> disc(float radius, float height, int segments) {
    auto mesh = std::make_shared<Mesh>();
    auto& v = mesh->vertices;
    auto& t = mesh->triangles;
    v.push_back({0, height, 0});  // the top's centre
    for (int k = 0; k < segments; ++k) {
        const float a = 2 * 3.14159265f * static_cast<float>(k) / static_cast<float>(segments);
        const float x = radius * std::sin(a), z = radius * std::cos(a);
        v.push_back({x, height, z});
        v.push_back({x, 0, z});
    }
    for (int k = 0; k < segments; ++k) {
        const auto top = static_cast<std::uint32_t>(1 + 2 * k);
        const auto next = static_cast<std::uint32_t>(1 + 2 * ((k + 1) % segments));
        t.insert(t.end(), {0, top, next});                                 // top, facing up
        t.insert(t.end(), {top, top + 1, next, next, top + 1, next + 1});  // rim
    }
    return mesh;
}

std::shared_ptr<Mesh> floor(float size) {
    auto mesh = std::make_shared<Mesh>();
    const float h = size / 2;
    mesh->vertices = {{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    return mesh;
}

std::shared_ptr<const Sprite> levelPicture(const LevelData& level, int number) {
    constexpr int kWidth = 384, kHeight = 216, kMargin = 12;
    auto t = std::make_shared<Texture>(kWidth, kHeight);
    paint(*t, level.scenery.ground, [](float, float) { return true; });

    // Seen from above with +Z up the picture and +X to the right, the whole track fitted in.
    float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
    auto grow = [&](Vec3 p) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    };
    for (const auto& part : level.ground)
        std::for_each(part.vertices.begin(), part.vertices.end(), grow);
    for (const auto& fence : level.fences)
        std::for_each(fence.points.begin(), fence.points.end(), grow);
    if (minX > maxX)
        return spriteOf(std::move(t), "level" + std::to_string(number));
    // A track longer north to south than east to west is turned a quarter to fill the
    // landscape picture.
    const bool turned = maxZ - minZ > maxX - minX;
    if (turned) {
        std::swap(minX, minZ);
        std::swap(maxX, maxZ);
    }
    const float scale = std::min((kWidth - 2.0f * kMargin) / std::max(maxX - minX, 1.0f),
                                 (kHeight - 2.0f * kMargin) / std::max(maxZ - minZ, 1.0f));
    const Vec2 origin{(kWidth - (maxX - minX) * scale) * 0.5f,
                      (kHeight - (maxZ - minZ) * scale) * 0.5f};
    auto at = [&](Vec3 p) {
        const float u = turned ? p.z : p.x, v = turned ? p.x : p.z;
        return Vec2{origin.x + (u - minX) * scale, origin.y + (v - minZ) * scale};
    };

    for (const auto& part : level.ground) {
        for (size_t i = 0; i + 2 < part.triangles.size(); i += 3) {
            fillTriangle(*t, at(part.vertices[part.triangles[i]]),
                         at(part.vertices[part.triangles[i + 1]]),
                         at(part.vertices[part.triangles[i + 2]]), kRoad);
        }
    }
    for (const auto& fence : level.fences) {
        const size_t n = fence.points.size();
        const size_t segments = n < 2 ? 0 : (fence.closed ? n : n - 1);
        for (size_t k = 0; k < segments; ++k)
            drawLine(*t, at(fence.points[k]), at(fence.points[(k + 1) % n]), 1.5f, kFence);
    }
    // The finish line across the road.
    const LevelData::Box& line = level.finishLine;
    const float yaw = line.yaw * 3.14159265f / 180.0f;
    const Vec3 across{std::cos(yaw) * line.size.x * 0.5f, 0, -std::sin(yaw) * line.size.x * 0.5f};
    drawLine(*t, at(line.center - across), at(line.center + across), 3.0f, kLine);
    return spriteOf(std::move(t), "level" + std::to_string(number));
}

}  // namespace lapline::menu_art
