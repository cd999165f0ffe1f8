#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/CameraProjection.h"
#include "engine/render/MainCamera.h"
#include "sdk/utils/Utils.h"

namespace TovarnSDKSlim {

namespace {

using lapline::Vec2;
using lapline::Vec3;

Vec2 screenSize(lapline::World& world) {
    if (const lapline::Input* input = lapline::Input::of(world))
        return {static_cast<float>(input->screenWidth()),
                static_cast<float>(input->screenHeight())};
    const lapline::InputFrame defaults;
    return {static_cast<float>(defaults.screenWidth), static_cast<float>(defaults.screenHeight)};
}

// Where the screen point meets the canvas's plane, in the canvas's own space: through its
// camera, or straight along +Z for an overlay whose world units are pixels. Zero when the
// point does not meet the plane.
Vec3 localPointOnCanvas(const lapline::Canvas& canvas, Vec2 screen, Vec2 size) {
    const lapline::Transform& plane = canvas.transform();
    lapline::Ray ray{{screen.x, screen.y, 0}, Vec3::forward()};
    bool behindCounts = true;
    if (const lapline::Camera* camera = canvas.worldCamera.get()) {
        ray = lapline::screenPointToRay(*camera, screen, size);
        behindCounts = false;
    }
    const Vec3 normal = plane.forward();
    const float facing = dot(normal, ray.direction);
    if (std::abs(facing) < 1e-6f)
        return Vec3::zero();
    const float distance = dot(plane.position() - ray.origin, normal) / facing;
    if (distance < 0 && !behindCounts)
        return Vec3::zero();
    return plane.inverseTransformPoint(ray.origin + ray.direction * distance);
}

Vec3 onCanvas(const lapline::Canvas& canvas, Vec2 screen) {
    const Vec3 local = localPointOnCanvas(canvas, screen, screenSize(canvas.world()));
    return canvas.transform().transformPoint({local.x, local.y, 0});
}

}  // namespace

Vec3 Utils::WorldToUISpace(const lapline::Canvas& parentCanvas, Vec3 worldPos) {
    const lapline::Camera* camera = lapline::mainCamera(parentCanvas.world());
    if (!camera) {
        lapline::log::error("Utils-WorldToUISpace: no main camera");
        return parentCanvas.transform().position();
    }
    const Vec3 screen =
        lapline::worldToScreenPoint(*camera, worldPos, screenSize(parentCanvas.world()));
    return onCanvas(parentCanvas, {screen.x, screen.y});
}

Vec3 Utils::ScreenToUISpace(const lapline::Canvas& parentCanvas, Vec3 i_ScreenPos) {
    return onCanvas(parentCanvas, {i_ScreenPos.x, i_ScreenPos.y});
}

}  // namespace TovarnSDKSlim
