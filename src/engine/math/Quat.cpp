#include "engine/math/Quat.h"

#include <algorithm>
#include <cmath>

namespace lapline {

namespace {

float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0)
        d += 360.0f;
    // fmod of a tiny negative number can round back up to 360.
    return d >= 360.0f ? 0.0f : d;
}

}  // namespace

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    const Vec3 n = axis.normalized();
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::euler(Vec3 d) {
    return angleAxis(d.y, Vec3::up()) * angleAxis(d.x, Vec3::right()) *
           angleAxis(d.z, Vec3::forward());
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = forward.normalized();
    if (f.lengthSquared() == 0)
        return identity();
    Vec3 r = cross(up, f).normalized();
    if (r.lengthSquared() == 0)
        r = cross(Vec3::forward(), f).normalized();  // forward == up
    if (r.lengthSquared() == 0)
        r = Vec3::right();
    const Vec3 u = cross(f, r);
    // Columns r, u, f form the rotation matrix.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    Quat q;
    const float trace = m00 + m11 + m22;
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Vec3 Quat::eulerAngles() const {
    // Matrix entries of R = Ry * Rx * Rz needed for the decomposition.
    const float m02 = 2 * (x * z + w * y);
    const float m10 = 2 * (x * y + w * z);
    const float m11 = 1 - 2 * (x * x + z * z);
    const float m12 = 2 * (y * z - w * x);
    const float m22 = 1 - 2 * (x * x + y * y);
    const float sx = std::clamp(-m12, -1.0f, 1.0f);
    float ax, ay, az;
    if (std::fabs(sx) < 0.99999f) {
        ax = std::asin(sx);
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        const float m00 = 1 - 2 * (y * y + z * z);
        const float m20 = 2 * (x * z - w * y);
        ax = sx > 0 ? 1.5707963f : -1.5707963f;
        ay = std::atan2(-m20, m00);
        az = 0;
    }
    return {wrapDegrees(ax * kRadToDeg), wrapDegrees(ay * kRadToDeg), wrapDegrees(az * kRadToDeg)};
}

float Quat::yawDegrees() const {
    // The same steps as eulerAngles, so the result matches it to the bit.
    const float m12 = 2 * (y * z - w * x);
    const float sx = std::clamp(-m12, -1.0f, 1.0f);
    float ay;
    if (std::fabs(sx) < 0.99999f) {
        const float m02 = 2 * (x * z + w * y);
        const float m22 = 1 - 2 * (x * x + y * y);
        ay = std::atan2(m02, m22);
    } else {
        const float m00 = 1 - 2 * (y * y + z * z);
        const float m20 = 2 * (x * z - w * y);
        ay = std::atan2(-m20, m00);
    }
    return wrapDegrees(ay * kRadToDeg);
}

float angleBetween(Quat a, Quat b) {
    const float d = std::min(std::fabs(dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRadToDeg;
}

Quat slerp(Quat a, Quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float d = dot(a, b);
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
            .normalized();
    }
    const float theta = std::acos(d);
    const float s = std::sin(theta);
    const float wa = std::sin((1 - t) * theta) / s;
    const float wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

}  // namespace lapline
