#include "looks/TrackDressing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "engine/math/Quat.h"
#include "engine/render/MeshBuilder.h"

namespace lapline::track_dressing {

namespace {

constexpr Color kAsphalt{0.3f, 0.3f, 0.32f, 1};
constexpr Color kVerge{0.34f, 0.52f, 0.2f, 1};
constexpr Color kKerbRed{0.8f, 0.12f, 0.1f, 1};
constexpr Color kWhite{0.93f, 0.93f, 0.92f, 1};
constexpr Color kConcrete{0.74f, 0.74f, 0.72f, 1};
constexpr Color kBand{0.13f, 0.32f, 0.72f, 1};
constexpr Color kGrass{0.33f, 0.5f, 0.2f, 1};
constexpr Color kBank{0.3f, 0.46f, 0.19f, 1};
constexpr Color kTrunk{0.38f, 0.26f, 0.15f, 1};
constexpr Color kLeaves{0.15f, 0.36f, 0.16f, 1};
constexpr Color kSteel{0.22f, 0.23f, 0.25f, 1};
constexpr Color kBlack{0.06f, 0.06f, 0.07f, 1};

constexpr float kVergeWidth = 2.0f;
constexpr float kKerbWidth = 0.9f;
constexpr float kLineHalf = 0.15f;
constexpr float kWallThickness = 0.3f;
constexpr float kBandHeight = 0.5f;
constexpr float kBankSlope = 1.5f;  // metres out per metre down
constexpr float kTreeClearance = 36;

// A small deterministic generator: the scenery is the same every run and draws on none of
// the world's generators.
class Scatter {
public:
    explicit Scatter(std::uint64_t seed) : state_(seed) {}
    float next() {
        state_ += 0x9e3779b97f4a7c15ull;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        z ^= z >> 31;
        return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
    }
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }

private:
    std::uint64_t state_;
};

// A repeatable value in 0 ... 1 for a pair of numbers.
float hash(int a, int b) {
    Scatter s(static_cast<std::uint64_t>(a) * 73856093u ^
              static_cast<std::uint64_t>(b) * 19349663u);
    return s.next();
}

Color vary(Color c, float amount, float t) {
    return shade(c, 1 + amount * (2 * t - 1));
}

Vec3 flat(Vec3 v) {
    return {v.x, 0, v.z};
}

float distanceToLoop(Vec3 p, const std::vector<Vec3>& loop, Vec3* nearest = nullptr) {
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < loop.size(); ++i) {
        const Vec3 a = flat(loop[i]), b = flat(loop[(i + 1) % loop.size()]);
        const Vec3 ab = b - a;
        const float len2 = ab.lengthSquared();
        const float t = len2 > 0 ? std::clamp(dot(flat(p) - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const Vec3 q = a + ab * t;
        const float d = (flat(p) - q).length();
        if (d < best) {
            best = d;
            if (nearest)
                *nearest = q;
        }
    }
    return best;
}

// Every fence point's direction away from the road, level.
std::vector<Vec3> outwardDirections(const LevelData::Fence& fence,
                                    const std::vector<Vec3>& centerline) {
    std::vector<Vec3> out;
    for (const Vec3& p : fence.points) {
        Vec3 q;
        distanceToLoop(p, centerline, &q);
        Vec3 d = flat(p) - q;
        out.push_back(d.lengthSquared() > 1e-6f ? d.normalized() : Vec3::right());
    }
    return out;
}

void tree(MeshBuilder& b, Vec3 base, float size, float tint) {
    const float s = size;
    // The trunk's four sides; its ends are hidden in the ground and the leaves.
    const float t = 0.22f * s, h = 2.2f * s;
    const std::array<Vec3, 4> foot{base + Vec3{-t, 0, -t}, base + Vec3{t, 0, -t},
                                   base + Vec3{t, 0, t}, base + Vec3{-t, 0, t}};
    for (size_t k = 0; k < 4; ++k) {
        const Vec3 p = foot[k], q = foot[(k + 1) % 4];
        b.face({p, q, q + Vec3{0, h, 0}, p + Vec3{0, h, 0}}, (p + q) * 0.5f - base, kTrunk);
    }
    const Color leaves = vary(kLeaves, 0.25f, tint);
    const std::array<std::array<float, 3>, 2> cones{{{2.4f, 1.5f, 6.5f}, {1.7f, 4.0f, 9.0f}}};
    for (const auto& [radius, low, high] : cones) {
        constexpr int kSides = 6;
        const Vec3 apex = base + Vec3{0, high * s, 0};
        for (int k = 0; k < kSides; ++k) {
            const float a0 = 6.2831853f * static_cast<float>(k) / kSides + tint;
            const float a1 = 6.2831853f * static_cast<float>(k + 1) / kSides + tint;
            const Vec3 p0 =
                base + Vec3{radius * s * std::cos(a0), low * s, radius * s * std::sin(a0)};
            const Vec3 p1 =
                base + Vec3{radius * s * std::cos(a1), low * s, radius * s * std::sin(a1)};
            const Vec3 mid = (p0 + p1) * 0.5f - base;
            b.face({p0, p1, apex}, {mid.x, radius * 0.6f, mid.z},
                   vary(leaves, 0.08f, hash(k, static_cast<int>(tint * 1000))));
        }
    }
}

}  // namespace

Color landColor() {
    return kGrass;
}

float landHeight(const LevelData& level) {
    if (level.deadZones.empty())
        return -0.05f;
    const auto& zone = level.deadZones.front();
    return zone.center.y + zone.size.y / 2;
}

std::shared_ptr<Mesh> road(const LevelData::MeshPart& part) {
    MeshBuilder b;
    const auto& v = part.vertices;
    const size_t sections = v.size() / 2;
    const bool strip =
        v.size() % 2 == 0 && sections >= 3 &&
        (part.triangles.size() == sections * 6 || part.triangles.size() == (sections - 1) * 6);
    if (!strip) {
        Mesh plain;
        plain.vertices = part.vertices;
        plain.triangles = part.triangles;
        plain.colors.assign(plain.vertices.size(), kAsphalt);
        return std::make_shared<Mesh>(std::move(plain));
    }
    const bool closed = part.triangles.size() == sections * 6;
    const size_t segments = closed ? sections : sections - 1;
    for (size_t i = 0; i < segments; ++i) {
        const size_t j = (i + 1) % sections;
        const Vec3 li = v[2 * i], ri = v[2 * i + 1], lj = v[2 * j], rj = v[2 * j + 1];
        const float w = distance(li, ri);
        const float verge = w >= 14 ? kVergeWidth : 0;
        const float kerb = w >= 8 ? kKerbWidth : 0;
        const float c = w / 2;
        // Bands across the road from its left edge, in metres, with their colours.
        const bool kerbWhite = i % 2 == 1;
        const bool dash = (i / 2) % 2 == 0;
        const Color asphalt = vary(kAsphalt, 0.05f, hash(static_cast<int>(i), 7));
        const Color vergeColor = vary(kVerge, 0.06f, hash(static_cast<int>(i), 3));
        const std::array<std::pair<float, Color>, 7> bands{{
            {verge, vergeColor},
            {verge + kerb, kerbWhite ? kWhite : kKerbRed},
            {c - kLineHalf, asphalt},
            {c + kLineHalf, dash ? kWhite : asphalt},
            {w - verge - kerb, asphalt},
            {w - verge, kerbWhite ? kWhite : kKerbRed},
            {w, vergeColor},
        }};
        float from = 0;
        for (const auto& [to, color] : bands) {
            if (to > from + 1e-3f) {
                const float a = from / w, bb = to / w;
                b.face({lerp(li, ri, a), lerp(lj, rj, a), lerp(lj, rj, bb), lerp(li, ri, bb)},
                       Vec3::up(), color);
            }
            from = std::max(from, to);
        }
    }
    return b.build();
}

std::shared_ptr<Mesh> fence(const LevelData::Fence& f, const std::vector<Vec3>& centerline) {
    MeshBuilder b;
    const size_t n = f.points.size();
    if (n < 2)
        return b.build();
    const std::vector<Vec3> out = outwardDirections(f, centerline);
    const size_t segments = f.closed ? n : n - 1;
    const float bandLow = std::max(0.0f, f.height - kBandHeight);
    for (size_t k = 0; k < segments; ++k) {
        const size_t m = (k + 1) % n;
        const Vec3 a = f.points[k], c = f.points[m];
        const Vec3 ao = a + out[k] * kWallThickness, co = c + out[m] * kWallThickness;
        const Vec3 up = Vec3::up();
        const Vec3 side = out[k] + out[m];
        const Color concrete = vary(kConcrete, 0.04f, hash(static_cast<int>(k), 11));
        const Color band = (k / 2) % 2 == 0 ? kBand : kWhite;
        for (float dir : {-1.0f, 1.0f}) {
            const Vec3 p = dir < 0 ? a : ao, q = dir < 0 ? c : co;
            b.face({p, q, q + up * bandLow, p + up * bandLow}, side * dir, concrete);
            b.face({p + up * bandLow, q + up * bandLow, q + up * f.height, p + up * f.height},
                   side * dir, band);
        }
        b.face({a + up * f.height, c + up * f.height, co + up * f.height, ao + up * f.height}, up,
               kConcrete);
    }
    return b.build();
}

std::shared_ptr<Mesh> land(const LevelData& level) {
    MeshBuilder b;
    const float g = landHeight(level);
    Bounds area{{-200, g, -200}, {200, g, 200}};
    if (!level.deadZones.empty()) {
        const auto& zone = level.deadZones.front();
        area = Bounds::fromCenterSize(zone.center, zone.size);
    } else if (!level.waypoints.empty()) {
        area = {level.waypoints.front(), level.waypoints.front()};
        for (const Vec3& p : level.waypoints)
            area.encapsulate(p);
    }
    // A little beyond the dead zone; farther out the sky draws the ground (landColor()).
    constexpr float kReach = 60, kCell = 40;
    const float x0 = area.min.x - kReach, z0 = area.min.z - kReach;
    const int nx = static_cast<int>(std::ceil((area.max.x - area.min.x + 2 * kReach) / kCell));
    const int nz = static_cast<int>(std::ceil((area.max.z - area.min.z + 2 * kReach) / kCell));
    // Rolling a little where the land lies well below the road; flat where it meets it.
    const float roll = g < -2 ? 0.9f : 0.0f;
    auto point = [&](int i, int k) {
        return Vec3{x0 + static_cast<float>(i) * kCell, g + roll * hash(i, k),
                    z0 + static_cast<float>(k) * kCell};
    };
    for (int i = 0; i < nx; ++i) {
        for (int k = 0; k < nz; ++k) {
            const Color c1 = vary(kGrass, 0.08f, hash(i * 2, k));
            const Color c2 = vary(kGrass, 0.08f, hash(i * 2 + 1, k));
            b.face({point(i, k), point(i + 1, k), point(i + 1, k + 1)}, Vec3::up(), c1);
            b.face({point(i, k), point(i + 1, k + 1), point(i, k + 1)}, Vec3::up(), c2);
        }
    }

    // Embankments from the foot of each fence's outer face down to the land.
    const std::vector<Vec3>& line = level.waypoints;
    for (const auto& f : level.fences) {
        if (f.points.size() < 2 || line.size() < 2)
            continue;
        const std::vector<Vec3> out = outwardDirections(f, line);
        const size_t n = f.points.size(), segments = f.closed ? n : n - 1;
        for (size_t k = 0; k < segments; ++k) {
            const size_t m = (k + 1) % n;
            const Vec3 a = f.points[k] + out[k] * kWallThickness,
                       c = f.points[m] + out[m] * kWallThickness;
            const float drop = std::max(0.0f, a.y - g);
            if (drop < 0.5f)
                continue;
            const Vec3 af = Vec3{a.x, g, a.z} + out[k] * (drop * kBankSlope);
            const Vec3 cf = Vec3{c.x, g, c.z} + out[m] * (drop * kBankSlope);
            b.face({a, c, cf, af}, out[k] + out[m] + Vec3::up(),
                   vary(kBank, 0.06f, hash(static_cast<int>(k), 5)));
        }
    }

    // Trees: most near the track where they are seen, some scattered out to the haze.
    if (line.size() >= 2) {
        Scatter s(std::hash<std::string>{}(level.name) | 1);
        int planted = 0;
        for (int attempt = 0; attempt < 3000 && planted < 200; ++attempt) {
            const bool near = attempt % 3 != 0;
            const float lo = near ? -150.0f : -300.0f;
            const Vec3 p{s.range(area.min.x + lo, area.max.x - lo), g,
                         s.range(area.min.z + lo, area.max.z - lo)};
            const float d = distanceToLoop(p, line);
            if (d < kTreeClearance || (near && d > 160))
                continue;
            tree(b, p, s.range(0.7f, 1.35f), s.next());
            ++planted;
        }
    }
    return b.build();
}

std::shared_ptr<Mesh> finish(const LevelData& level) {
    MeshBuilder b;
    const auto& box = level.finishLine;
    const Quat turn = Quat::euler(0, box.yaw, 0);
    const Vec3 right = turn * Vec3::right(), forward = turn * Vec3::forward(), up = Vec3::up();
    const float roadY = box.center.y - box.size.y / 2;
    const Vec3 c{box.center.x, roadY, box.center.z};
    const float half = box.size.x / 2;
    const float inner = half >= 7 ? half - kVergeWidth - kKerbWidth : half;
    const int columns = std::max(2, static_cast<int>(std::round(2 * inner)));
    const float square = 2 * inner / static_cast<float>(columns);
    const float depth = std::max(1.0f, box.size.z);
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < columns; ++col) {
            const float x0 = -inner + square * static_cast<float>(col), x1 = x0 + square;
            const float z0 = -depth / 2 + depth / 2 * static_cast<float>(row), z1 = z0 + depth / 2;
            const Vec3 lift = up * 0.012f;
            b.face({c + right * x0 + forward * z0 + lift, c + right * x1 + forward * z0 + lift,
                    c + right * x1 + forward * z1 + lift, c + right * x0 + forward * z1 + lift},
                   up, (row + col) % 2 ? kBlack : kWhite);
        }
    }
    // The gantry: two posts outside the fences and a chequered beam between them.
    const float post = half + 0.9f, height = 7.5f, beamLow = 6.3f;
    auto place = [&](float x, float y, float z) { return c + right * x + up * y + forward * z; };
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * post;
        const std::array<Vec3, 4> foot{place(x - 0.3f, 0, -0.3f), place(x + 0.3f, 0, -0.3f),
                                       place(x + 0.3f, 0, 0.3f), place(x - 0.3f, 0, 0.3f)};
        for (int k = 0; k < 4; ++k) {
            const Vec3 p = foot[static_cast<size_t>(k)], q = foot[static_cast<size_t>((k + 1) % 4)];
            const Vec3 mid = (p + q) * 0.5f - place(x, 0, 0);
            b.face({p, q, q + up * height, p + up * height}, mid, kSteel);
        }
    }
    const float beamHalf = post + 0.3f;
    for (float dir : {-1.0f, 1.0f}) {
        const float z = dir * 0.35f;
        const int cells = static_cast<int>(std::round(beamHalf * 2));
        const float cw = beamHalf * 2 / static_cast<float>(cells);
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < cells; ++col) {
                const float x0 = -beamHalf + cw * static_cast<float>(col);
                const float y0 = beamLow + 0.6f * static_cast<float>(row);
                b.face({place(x0, y0, z), place(x0 + cw, y0, z), place(x0 + cw, y0 + 0.6f, z),
                        place(x0, y0 + 0.6f, z)},
                       forward * dir, (row + col) % 2 ? kBlack : kWhite);
            }
        }
    }
    const float top = beamLow + 1.2f;
    b.face({place(-beamHalf, top, -0.35f), place(beamHalf, top, -0.35f),
            place(beamHalf, top, 0.35f), place(-beamHalf, top, 0.35f)},
           up, kSteel);
    b.face({place(-beamHalf, beamLow, -0.35f), place(beamHalf, beamLow, -0.35f),
            place(beamHalf, beamLow, 0.35f), place(-beamHalf, beamLow, 0.35f)},
           -up, kSteel);
    return b.build();
}

std::shared_ptr<Mesh> gridMarks(const LevelData& level) {
    MeshBuilder b;
    const float roadY = level.finishLine.center.y - level.finishLine.size.y / 2 + 0.012f;
    for (const auto& slot : level.spawnGrid) {
        const Quat turn = Quat::euler(0, slot.yaw, 0);
        const Vec3 right = turn * Vec3::right(), forward = turn * Vec3::forward();
        const Vec3 c = Vec3{slot.position.x, roadY, slot.position.z} + forward * 2.8f;
        b.face({c - right * 1.3f, c + right * 1.3f, c + right * 1.3f + forward * 0.3f,
                c - right * 1.3f + forward * 0.3f},
               Vec3::up(), kWhite);
    }
    return b.build();
}

std::shared_ptr<Mesh> nodeMarker() {
    MeshBuilder b;
    const Vec3 top{0, 0.7f, 0}, bottom{0, -0.7f, 0};
    const std::array<Vec3, 4> ring{Vec3{0.5f, 0, 0}, Vec3{0, 0, 0.5f}, Vec3{-0.5f, 0, 0},
                                   Vec3{0, 0, -0.5f}};
    for (size_t k = 0; k < 4; ++k) {
        const Vec3 p = ring[k], q = ring[(k + 1) % 4];
        b.face({p, q, top}, p + q + Vec3{0, 0.5f, 0}, Color::white());
        b.face({p, q, bottom}, p + q - Vec3{0, 0.5f, 0}, Color::white());
    }
    return b.build();
}

}  // namespace lapline::track_dressing
