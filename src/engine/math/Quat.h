#pragma once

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
    Quat normalized() const;

    friend Quat operator*(Quat a, Quat b);
    friend Vec3 operator*(Quat q, Vec3 v);
    friend constexpr bool operator==(Quat, Quat) = default;
};

float dot(Quat a, Quat b);
// Angle in degrees between two rotations.
float angleBetween(Quat a, Quat b);
Quat slerp(Quat a, Quat b, float t);  // t clamped to [0, 1]

}  // namespace lapline
