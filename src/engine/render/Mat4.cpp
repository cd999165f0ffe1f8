/*
 * Builds the matrices that take a point from model to world, view and clip space, and tests boxes
 * against the frustum of the combined result. Points are column vectors, so in a product the
 * right-hand matrix applies first: perspective * view * model. The point, direction and box
 * transforms read only the upper three rows and never divide by w, so they suit affine matrices
 * but not a projection. A Frustum takes its planes once and must be rebuilt when the
 * view-projection changes.
 */
#include "engine/render/Mat4.h"

#include <cmath>

namespace lapline {

// The first three columns are the rotated axes, each scaled before it is turned, which keeps the
// scale along the object's own axes.
Mat4 Mat4::trs(Vec3 p, Quat q, Vec3 s) {
    const Vec3 x = q * Vec3{s.x, 0, 0};
    const Vec3 y = q * Vec3{0, s.y, 0};
    const Vec3 z = q * Vec3{0, 0, s.z};
    Mat4 r;
    r.m = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, p.x, p.y, p.z, 1};
    return r;
}

Mat4 Mat4::view(Vec3 p, Quat q) {
    // The inverse of a rigid placement: the transposed rotation and the rotated-back origin.
    const Vec3 x = q * Vec3::right();
    const Vec3 y = q * Vec3::up();
    const Vec3 z = q * Vec3::forward();
    Mat4 r;
    // Each eye axis lies along a row, so multiplying takes dot products with the axes, and the
    // last column moves the eye to the origin. For an eye at (0, 0, 5) with no rotation, the point
    // (0, 0, 7) gets view z 7 - 5 = 2.
    r.m = {x.x, y.x, z.x, 0, x.y,        y.y,        z.y,        0,
           x.z, y.z, z.z, 0, -dot(x, p), -dot(y, p), -dot(z, p), 1};
    return r;
}

Mat4 Mat4::perspective(float fov, float aspect, float n, float f) {
    const float t = 1.0f / std::tan(fov * kDegToRad * 0.5f);
    Mat4 r;
    // The 1 copies view z into w, so the divide shrinks what is far. With n = 1 and f = 3 the
    // depth terms are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1. Equal n and f,
    // or an aspect of 0, would divide by zero.
    r.m = {t / aspect,           0, 0, 0, 0, t, 0, 0, 0, 0, (f + n) / (f - n), 1, 0, 0,
           -2 * f * n / (f - n), 0};
    return r;
}

Mat4 Mat4::ortho(float width, float height) {
    Mat4 r;
    // For a width of 800, x = 0 maps to -1, 400 to 0 and 800 to 1.
    r.m = {2 / width, 0, 0, 0, 0, 2 / height, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
    return r;
}

Vec3 Mat4::transformPoint(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec3 Mat4::transformDirection(Vec3 d) const {
    return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
            m[2] * d.x + m[6] * d.y + m[10] * d.z};
}

Bounds Mat4::transformBounds(const Bounds& b) const {
    // Centre and half extents: the extents grow by the absolute values of the rotation.
    const Vec3 c = transformPoint(b.center());
    const Vec3 e = b.size() * 0.5f;
    Vec3 h;
    // Turned a quarter about z, half extents (2, 1, 1) become (1, 2, 1); without the absolute
    // values opposite signs would cancel and corners could stick out of the box.
    for (int row = 0; row < 3; ++row) {
        const float v = std::fabs((*this)(row, 0)) * e.x + std::fabs((*this)(row, 1)) * e.y +
                        std::fabs((*this)(row, 2)) * e.z;
        (row == 0 ? h.x : row == 1 ? h.y : h.z) = v;
    }
    return {c - h, c + h};
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            r.m[c * 4 + row] = a.m[row] * b.m[c * 4] + a.m[4 + row] * b.m[c * 4 + 1] +
                               a.m[8 + row] * b.m[c * 4 + 2] + a.m[12 + row] * b.m[c * 4 + 3];
        }
    }
    return r;
}

Mat4 Mat4::inverse() const {
    // Cofactor expansion.
    const auto& a = m;
    std::array<float, 16> inv{};
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // A matrix that has no inverse, or nearly none, yields the identity: a uniform scale of 1e-7
    // has determinant 1e-21 and lands here.
    if (std::fabs(det) < 1e-20f)
        return r;
    for (int i = 0; i < 16; ++i)
        r.m[i] = inv[i] / det;
    return r;
}

Frustum::Frustum(const Mat4& vp) {
    // Rows of the matrix combined (Gribb and Hartmann): each plane keeps the inside positive.
    auto row = [&](int r) { return std::array<float, 4>{vp(r, 0), vp(r, 1), vp(r, 2), vp(r, 3)}; };
    const auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // A clip-space point is inside when -w <= x <= w, so row 3 plus row 0 is the left plane and
    // row 3 minus row 0 the right; y and z follow. The planes are not normalised, as only the sign
    // of the distance is used.
    const std::array<std::array<float, 4>, 6> raw{{
        {r3[0] + r0[0], r3[1] + r0[1], r3[2] + r0[2], r3[3] + r0[3]},
        {r3[0] - r0[0], r3[1] - r0[1], r3[2] - r0[2], r3[3] - r0[3]},
        {r3[0] + r1[0], r3[1] + r1[1], r3[2] + r1[2], r3[3] + r1[3]},
        {r3[0] - r1[0], r3[1] - r1[1], r3[2] - r1[2], r3[3] - r1[3]},
        {r3[0] + r2[0], r3[1] + r2[1], r3[2] + r2[2], r3[3] + r2[3]},
        {r3[0] - r2[0], r3[1] - r2[1], r3[2] - r2[2], r3[3] - r2[3]},
    }};
    for (size_t i = 0; i < 6; ++i)
        planes_[i] = {{raw[i][0], raw[i][1], raw[i][2]}, raw[i][3]};
}

// Can be true for a box just outside the frustum's edges, where it lies behind no single plane;
// false means it is wholly outside.
bool Frustum::intersects(const Bounds& box) const {
    for (const Plane& p : planes_) {
        // The corner farthest along the plane's normal.
        const Vec3 v{p.normal.x >= 0 ? box.max.x : box.min.x,
                     p.normal.y >= 0 ? box.max.y : box.min.y,
                     p.normal.z >= 0 ? box.max.z : box.min.z};
        if (dot(p.normal, v) + p.d < 0)
            return false;
    }
    return true;
}

}  // namespace lapline
