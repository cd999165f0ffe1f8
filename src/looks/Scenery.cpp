#include "looks/Scenery.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "engine/render/MeshBuilder.h"
#include "looks/Dressing.h"

namespace lapline::track_dressing {

using namespace dressing;
using Scenery = LevelData::Scenery;

namespace {

constexpr float kBankSlope = 1.5f;  // metres out per metre down
constexpr float kPlantClearance = 36;
constexpr float kTau = 6.2831853f;

// A pine: a square trunk and two cones of leaves.
void tree(MeshBuilder& b, const Scenery& look, Vec3 base, float size, float tint) {
    const float s = size;
    // The trunk's four sides; its ends are hidden in the ground and the leaves.
    const float t = 0.22f * s, h = 2.2f * s;
    const std::array<Vec3, 4> foot{base + Vec3{-t, 0, -t}, base + Vec3{t, 0, -t},
                                   base + Vec3{t, 0, t}, base + Vec3{-t, 0, t}};
    for (size_t k = 0; k < 4; ++k) {
        const Vec3 p = foot[k], q = foot[(k + 1) % 4];
        b.face({p, q, q + Vec3{0, h, 0}, p + Vec3{0, h, 0}}, (p + q) * 0.5f - base, look.trunk);
    }
    const Color leaves = vary(look.foliage, 0.25f, tint);
    const std::array<std::array<float, 3>, 2> cones{{{2.4f, 1.5f, 6.5f}, {1.7f, 4.0f, 9.0f}}};
    for (const auto& [radius, low, high] : cones) {
        constexpr int kSides = 6;
        const Vec3 apex = base + Vec3{0, high * s, 0};
        for (int k = 0; k < kSides; ++k) {
            const float a0 = kTau * static_cast<float>(k) / kSides + tint;
            const float a1 = kTau * static_cast<float>(k + 1) / kSides + tint;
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

// A boulder: a lumpy, flattened ring of faces under a top; some stand tall as rock towers.
void rock(MeshBuilder& b, const Scenery& look, Vec3 base, float size, float tint) {
    constexpr int kSides = 7;
    const bool tower = tint > 0.8f;
    const float radius = (tower ? 3.2f : 2.6f) * size;
    const float height = (tower ? 11.0f : 2.4f) * size;
    Scatter lumps(static_cast<std::uint64_t>(tint * 1e6f) + 7);
    std::array<Vec3, kSides> low, high;
    for (int k = 0; k < kSides; ++k) {
        const float a = kTau * static_cast<float>(k) / kSides + tint * 3;
        const float r = radius * lumps.range(0.75f, 1.15f);
        low[static_cast<size_t>(k)] = base + Vec3{r * std::cos(a), -0.3f, r * std::sin(a)};
        const float top = tower ? 0.75f : 0.55f;
        high[static_cast<size_t>(k)] =
            base + Vec3{r * top * std::cos(a + 0.2f), height * lumps.range(0.8f, 1.0f),
                        r * top * std::sin(a + 0.2f)};
    }
    const Color stone = vary(look.foliage, 0.18f, tint);
    for (size_t k = 0; k < kSides; ++k) {
        const size_t m = (k + 1) % kSides;
        const Vec3 out = (low[k] + low[m]) * 0.5f - base;
        b.face({low[k], low[m], high[m], high[k]}, out, vary(stone, 0.1f, hash(int(k), 17)));
    }
    b.face(std::span<const Vec3>(high.data(), high.size()), Vec3::up(), shade(stone, 1.12f));
}

// A palm: a thin trunk leaning and bending as it rises, and a crown of drooping fronds.
void palm(MeshBuilder& b, const Scenery& look, Vec3 base, float size, float tint) {
    const float s = size;
    const float lean = (tint - 0.5f) * 0.5f;
    const Vec3 toward{std::cos(tint * kTau), 0, std::sin(tint * kTau)};
    constexpr int kRings = 3;
    constexpr float kHeight = 8.5f;
    auto centre = [&](int ring) {
        const float f = static_cast<float>(ring) / kRings;
        return base + Vec3{0, kHeight * s * f, 0} + toward * (lean * kHeight * s * f * f);
    };
    for (int ring = 0; ring < kRings; ++ring) {
        const float r0 = 0.32f * s * (1 - 0.12f * static_cast<float>(ring));
        const float r1 = 0.32f * s * (1 - 0.12f * static_cast<float>(ring + 1));
        const Vec3 a = centre(ring), c = centre(ring + 1);
        for (int k = 0; k < 4; ++k) {
            const float u0 = kTau * static_cast<float>(k) / 4,
                        u1 = kTau * static_cast<float>(k + 1) / 4;
            const Vec3 d0{std::cos(u0), 0, std::sin(u0)}, d1{std::cos(u1), 0, std::sin(u1)};
            b.face({a + d0 * r0, a + d1 * r0, c + d1 * r1, c + d0 * r1}, d0 + d1,
                   vary(look.trunk, 0.1f, hash(ring, k)));
        }
    }
    const Vec3 top = centre(kRings);
    const Color fronds = vary(look.foliage, 0.2f, tint);
    constexpr int kFronds = 6;
    for (int k = 0; k < kFronds; ++k) {
        const float a = kTau * static_cast<float>(k) / kFronds + tint * 2;
        const Vec3 out{std::cos(a), 0, std::sin(a)};
        const Vec3 side = Vec3{-out.z, 0, out.x} * (0.8f * s);
        const Vec3 mid = top + out * (2.6f * s) + Vec3{0, 0.5f * s, 0};
        const Vec3 tip = top + out * (4.6f * s) - Vec3{0, 1.8f * s, 0};
        // Up in the air, a frond is seen from below: its under side is all that is drawn.
        b.face({top, mid + side, tip}, Vec3{0, -1, 0}, fronds);
        b.face({top, tip, mid - side}, Vec3{0, -1, 0}, shade(fronds, 0.9f));
    }
}

void plant(MeshBuilder& b, const Scenery& look, Vec3 at, float size, float tint) {
    switch (look.plants) {
        case Scenery::Plants::Trees:
            tree(b, look, at, size, tint);
            break;
        case Scenery::Plants::Rocks:
            rock(b, look, at, size, tint);
            break;
        case Scenery::Plants::Palms:
            palm(b, look, at, size, tint);
            break;
    }
}

}  // namespace

float landHeight(const LevelData& level) {
    if (level.deadZones.empty())
        return -0.05f;
    const auto& zone = level.deadZones.front();
    return zone.center.y + zone.size.y / 2;
}

std::shared_ptr<Mesh> land(const LevelData& level) {
    const Scenery& look = level.scenery;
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
    // A little beyond the dead zone; farther out the sky draws the scenery's `beyond`.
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
            const Color c1 = vary(look.ground, 0.08f, hash(i * 2, k));
            const Color c2 = vary(look.ground, 0.08f, hash(i * 2 + 1, k));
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
                   vary(look.bank, 0.06f, hash(static_cast<int>(k), 5)));
        }
    }

    // Plants: most near the track where they are seen, some scattered out to the haze.
    if (line.size() >= 2) {
        // From the level's name alike on every target (std::hash is each library's own).
        Scatter s(Random::seedFor(0, level.name) | 1);
        int planted = 0;
        for (int attempt = 0; attempt < 3000 && planted < 200; ++attempt) {
            const bool near = attempt % 3 != 0;
            const float lo = near ? -150.0f : -300.0f;
            const Vec3 p{s.range(area.min.x + lo, area.max.x - lo), g,
                         s.range(area.min.z + lo, area.max.z - lo)};
            const float d = distanceToLoop(p, line);
            if (d < kPlantClearance || (near && d > 160))
                continue;
            plant(b, look, p, s.range(0.7f, 1.35f), s.next());
            ++planted;
        }
    }
    return b.build();
}

}  // namespace lapline::track_dressing
