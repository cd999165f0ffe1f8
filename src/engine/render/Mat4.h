#pragma once

#include <array>

#include "engine/math/Bounds.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace lapline {

// A 4x4 matrix, column-major as GL takes it: m[column * 4 + row].
struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }
    // Translation, then rotation, then scale applied to a point: T * R * S.
    static Mat4 trs(Vec3 position, Quat rotation, Vec3 scale);
    // World to view for an eye at position looking along rotation's +Z, +Y up.
    static Mat4 view(Vec3 position, Quat rotation);
    // View to clip for a camera looking along +Z; depth from near (-1) to far (+1).
    static Mat4 perspective(float verticalFovDegrees, float aspect, float nearClip, float farClip);
    // Pixels with the origin at the bottom left to clip space.
    static Mat4 ortho(float width, float height);

    float operator()(int row, int column) const { return m[column * 4 + row]; }
    float& operator()(int row, int column) { return m[column * 4 + row]; }

    Vec3 transformPoint(Vec3 p) const;
    Vec3 transformDirection(Vec3 d) const;
    // The box around the transformed corners of b.
    Bounds transformBounds(const Bounds& b) const;
    Mat4 inverse() const;

    friend Mat4 operator*(const Mat4& a, const Mat4& b);
};

// The six planes of a view-projection's frustum; a box wholly outside one is not seen.
class Frustum {
public:
    explicit Frustum(const Mat4& viewProjection);
    bool intersects(const Bounds& box) const;

private:
    struct Plane {
        Vec3 normal;
        float d = 0;
    };
    std::array<Plane, 6> planes_;
};

}  // namespace lapline
