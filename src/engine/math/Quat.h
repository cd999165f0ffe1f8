#pragma once

#include <cmath>

#include "engine/math/Vec.h"

namespace lapline {

// Rotation as a unit quaternion. Space: Y up, +Z forward, +X right; a positive yaw turns
// +Z toward +X. Euler angles are degrees (x, y, z), applied z first, then x, then y.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quat identity() { return {0, 0, 0, 1}; }
    static Quat angleAxis(float degrees, Vec3 axis);
    static Quat euler(Vec3 degrees);
    static Quat euler(float x, float y, float z) { return euler(Vec3{x, y, z}); }
    // Rotation whose +Z points along forward and whose +Y leans toward up.
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());

    // Euler angles in degrees, each in [0, 360).
    Vec3 eulerAngles() const;
    // eulerAngles().y without the cost of the other two.
    float yawDegrees() const;
    Quat inverse() const { return {-x, -y, -z, w}; }
    Quat normalized() const {
        const float len = std::sqrt(x * x + y * y + z * z + w * w);
        if (len < 1e-8f)
            return identity();
        return {x / len, y / len, z / len, w / len};
    }

    // Inline: transforms and cars apply these many times a frame.
    friend constexpr Quat operator*(Quat a, Quat b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
                a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    friend constexpr Vec3 operator*(Quat q, Vec3 v) {
        const Vec3 u{q.x, q.y, q.z};
        const Vec3 t = cross(u, v) * 2.0f;
        return v + t * q.w + cross(u, t);
    }
    friend constexpr bool operator==(Quat, Quat) = default;
};

constexpr float dot(Quat a, Quat b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
// Angle in degrees between two rotations.
float angleBetween(Quat a, Quat b);
Quat slerp(Quat a, Quat b, float t);  // t clamped to [0, 1]

}  // namespace lapline
