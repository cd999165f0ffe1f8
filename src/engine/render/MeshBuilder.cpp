/*
 * Appends faces to one mesh, each as a fan of triangles from its first corner, wound to suit the
 * outward direction; box and cylinderX only work out corners and directions and leave the rest to
 * face. Each face adds vertices of its own, even where it touches another, so that it keeps its
 * own colour.
 */
#include "engine/render/MeshBuilder.h"

#include <cmath>

namespace lapline {

void MeshBuilder::face(std::span<const Vec3> corners, Vec3 outward, Color color) {
    if (corners.size() < 3)
        return;
    const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
    for (const Vec3& c : corners) {
        mesh_.vertices.push_back(c);
        mesh_.colors.push_back(color);
    }
    // Seen from outside, a front face's first edge crossed with its second points at the eye.
    Vec3 normal;
    // Summing the fan's cross products gives the polygon's normal even when some corners lie in a
    // line; only its sign against outward matters.
    for (size_t k = 1; k + 1 < corners.size(); ++k)
        normal += cross(corners[k] - corners[0], corners[k + 1] - corners[0]);
    const bool flip = dot(normal, outward) < 0;
    // Five corners give (0, 1, 2), (0, 2, 3) and (0, 3, 4); a flip swaps the last two of each.
    for (std::uint32_t k = 1; k + 1 < corners.size(); ++k) {
        if (flip)
            mesh_.triangles.insert(mesh_.triangles.end(), {base, base + k + 1, base + k});
        else
            mesh_.triangles.insert(mesh_.triangles.end(), {base, base + k, base + k + 1});
    }
}

void MeshBuilder::box(Vec3 lo, Vec3 hi, Color color, bool bottom) {
    face({{hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}},
         {1, 0, 0}, color);
    face({{lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}},
         {-1, 0, 0}, color);
    face({{lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}},
         {0, 1, 0}, color);
    if (bottom)
        face({{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}},
             {0, -1, 0}, color);
    face({{lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}},
         {0, 0, 1}, color);
    face({{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}},
         {0, 0, -1}, color);
}

void MeshBuilder::cylinderX(float x0, float x1, float radius, Vec2 c, int sides, Color round,
                            Color ends) {
    std::vector<Vec3> a, b;
    for (int k = 0; k < sides; ++k) {
        const float angle = 2.0f * 3.14159265f * static_cast<float>(k) / static_cast<float>(sides);
        // c.x is the centre's y and c.y its z.
        const float y = c.x + radius * std::cos(angle), z = c.y + radius * std::sin(angle);
        a.push_back({x0, y, z});
        b.push_back({x1, y, z});
    }
    // The end directions come from the difference of x0 and x1, so either may be the larger.
    face(a, {x0 - x1, 0, 0}, ends);
    face(b, {x1 - x0, 0, 0}, ends);
    for (int k = 0; k < sides; ++k) {
        // The last side wraps round to corner 0.
        const int n = (k + 1) % sides;
        const Vec3 mid = (a[static_cast<size_t>(k)] + a[static_cast<size_t>(n)]) * 0.5f;
        face({a[static_cast<size_t>(k)], a[static_cast<size_t>(n)], b[static_cast<size_t>(n)],
              b[static_cast<size_t>(k)]},
             {0, mid.y - c.x, mid.z - c.y}, round);
    }
}

}  // namespace lapline
