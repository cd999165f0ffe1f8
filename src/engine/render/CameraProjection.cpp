/*
 * Converts between world positions and screen pixels by way of the camera's own space, where +Z
 * points forward. Both directions scale by the same half extent of the view at distance 1, so
 * projecting a point and unprojecting the result agree for points clear of the camera's plane.
 * Nothing is cached: the camera and its transform are read on every call.
 */
#include "engine/render/CameraProjection.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace lapline {

namespace {

// Half the view's width and height at distance 1.
Vec2 halfExtent(const Camera& camera, Vec2 screenSize) {
    // At 60 degrees this is tan(30°), about 0.577: the view reaches that far above and below the
    // axis at distance 1.
    const float halfHeight = std::tan(camera.fieldOfView * 0.5f * kDegToRad);
    const float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
    return {halfHeight * aspect, halfHeight};
}

// A point at distance 1 in the camera's own space.
Vec3 viewDirection(const Camera& camera, Vec2 screen, Vec2 screenSize) {
    const Vec2 half = halfExtent(camera, screenSize);
    const float nx = screenSize.x > 0 ? screen.x / screenSize.x * 2 - 1 : 0;
    const float ny = screenSize.y > 0 ? screen.y / screenSize.y * 2 - 1 : 0;
    return {nx * half.x, ny * half.y, 1};
}

}  // namespace

Vec3 worldToScreenPoint(const Camera& camera, Vec3 world, Vec2 screenSize) {
    const Transform& t = camera.transform();
    const Vec3 local = t.rotation().inverse() * (world - t.position());
    // A point in the camera's own plane has no place on the screen; keep it finite.
    constexpr float kTiny = 1e-6f;
    const float depth = std::abs(local.z) < kTiny ? std::copysign(kTiny, local.z) : local.z;
    const Vec2 half = halfExtent(camera, screenSize);
    const float nx = local.x / (depth * half.x);
    const float ny = local.y / (depth * half.y);
    // The true signed depth is returned, so a negative z marks a point behind the camera, whose x
    // and y come out mirrored.
    return {(nx + 1) * 0.5f * screenSize.x, (ny + 1) * 0.5f * screenSize.y, local.z};
}

Vec3 screenToWorldPoint(const Camera& camera, Vec3 screen, Vec2 screenSize) {
    const Transform& t = camera.transform();
    // The direction has z = 1, so scaling by screen.z gives a depth along the forward axis, not a
    // distance along the slanted ray.
    const Vec3 local = viewDirection(camera, {screen.x, screen.y}, screenSize) * screen.z;
    return t.position() + t.rotation() * local;
}

Ray screenPointToRay(const Camera& camera, Vec2 screen, Vec2 screenSize) {
    const Transform& t = camera.transform();
    const Vec3 local = viewDirection(camera, screen, screenSize);
    return {t.position() + t.rotation() * (local * camera.nearClip),
            (t.rotation() * local).normalized()};
}

}  // namespace lapline
