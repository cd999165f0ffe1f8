#include "looks/TrackDressing.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/math/Quat.h"
#include "engine/render/MeshBuilder.h"
#include "looks/Dressing.h"

namespace lapline::track_dressing {

using namespace dressing;

namespace {

constexpr Color kAsphalt{0.3f, 0.3f, 0.32f, 1};
constexpr Color kKerbRed{0.8f, 0.12f, 0.1f, 1};
constexpr Color kWhite{0.93f, 0.93f, 0.92f, 1};
constexpr Color kSteel{0.22f, 0.23f, 0.25f, 1};
constexpr Color kBlack{0.06f, 0.06f, 0.07f, 1};

constexpr float kVergeWidth = 2.0f;
constexpr float kKerbWidth = 0.9f;
constexpr float kLineHalf = 0.15f;
constexpr float kBandHeight = 0.5f;

}  // namespace

std::shared_ptr<Mesh> road(const LevelData::MeshPart& part, const LevelData::Scenery& look) {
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
        const Color vergeColor = vary(look.verge, 0.06f, hash(static_cast<int>(i), 3));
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

std::shared_ptr<Mesh> fence(const LevelData::Fence& f, const std::vector<Vec3>& centerline,
                            const LevelData::Scenery& look) {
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
        const Color concrete = vary(look.fenceWall, 0.04f, hash(static_cast<int>(k), 11));
        const Color band = (k / 2) % 2 == 0 ? look.fenceBand : kWhite;
        for (float dir : {-1.0f, 1.0f}) {
            const Vec3 p = dir < 0 ? a : ao, q = dir < 0 ? c : co;
            b.face({p, q, q + up * bandLow, p + up * bandLow}, side * dir, concrete);
            b.face({p + up * bandLow, q + up * bandLow, q + up * f.height, p + up * f.height},
                   side * dir, band);
        }
        b.face({a + up * f.height, c + up * f.height, co + up * f.height, ao + up * f.height}, up,
               look.fenceWall);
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
