#pragma once

#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/render/Mesh.h"

namespace lapline {

// Builds flat-shaded meshes face by face, each face in one colour. A face is seen from the
// side its `outward` direction points to; the builder winds its triangles to match.
class MeshBuilder {
public:
    // A convex polygon, corners in order around it (either way round).
    void face(std::span<const Vec3> corners, Vec3 outward, Color color);
    void face(std::initializer_list<Vec3> corners, Vec3 outward, Color color) {
        face(std::span<const Vec3>(corners.begin(), corners.size()), outward, color);
    }
    // An axis-aligned box; `bottom` false leaves out the face nobody sees from below.
    void box(Vec3 min, Vec3 max, Color color, bool bottom = true);
    // A solid from a convex side profile: points (z, y) around the outline, extruded across
    // x from -halfWidth to +halfWidth at the profile's bottom and -topHalfWidth ...
    // +topHalfWidth at its top (sides that lean in). edgeColor(i) colours the band from
    // profile point i to i + 1; the two sides take sideColor.
    template <class EdgeColor>
    void prism(std::span<const Vec2> profile, float halfWidth, float topHalfWidth, Color sideColor,
               EdgeColor edgeColor);
    // A cylinder along x from x0 to x1, `sides` faces round.
    void cylinderX(float x0, float x1, float radius, Vec2 centerYZ, int sides, Color round,
                   Color ends);

    bool empty() const { return mesh_.vertices.empty(); }
    std::shared_ptr<Mesh> build() { return std::make_shared<Mesh>(std::move(mesh_)); }
    Mesh& mesh() { return mesh_; }

private:
    Mesh mesh_;
};

template <class EdgeColor>
void MeshBuilder::prism(std::span<const Vec2> profile, float halfWidth, float topHalfWidth,
                        Color sideColor, EdgeColor edgeColor) {
    if (profile.size() < 3)
        return;
    float low = profile[0].y, high = profile[0].y;
    for (const Vec2& p : profile) {
        low = std::min(low, p.y);
        high = std::max(high, p.y);
    }
    auto halfAt = [&](float y) {
        const float t = high > low ? (y - low) / (high - low) : 0;
        return halfWidth + (topHalfWidth - halfWidth) * t;
    };
    std::vector<Vec3> left, right;
    for (const Vec2& p : profile) {
        const float h = halfAt(p.y);
        left.push_back({-h, p.y, p.x});
        right.push_back({h, p.y, p.x});
    }
    face(left, {-1, 0, 0}, sideColor);
    face(right, {1, 0, 0}, sideColor);
    // Each band faces away from the profile's middle.
    Vec2 middle;
    for (const Vec2& p : profile)
        middle = middle + p;
    middle = middle * (1.0f / static_cast<float>(profile.size()));
    for (size_t i = 0; i < profile.size(); ++i) {
        const size_t j = (i + 1) % profile.size();
        const Vec2 mid = (profile[i] + profile[j]) * 0.5f;
        const Vec3 out{0, mid.y - middle.y, mid.x - middle.x};
        face({left[i], left[j], right[j], right[i]}, out, edgeColor(i));
    }
}

}  // namespace lapline
