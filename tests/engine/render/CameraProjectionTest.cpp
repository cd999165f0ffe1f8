#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraProjection.h"
#include "engine/render/MainCamera.h"
#include "support/ExpectNear.h"

namespace render_test {
namespace {

using lapline::Vec2;
using lapline::Vec3;

using lapline::test::expectNear;

class CameraProjectionTest : public ::testing::Test {
protected:
    static constexpr Vec2 kScreen{1280, 720};
    lapline::World world;
    lapline::Camera& camera = world.createObject("Camera").addComponent<lapline::Camera>();
};

TEST_F(CameraProjectionTest, TheViewsEdgesMeetTheScreensEdges) {
    camera.fieldOfView = 90;  // at distance 10 the view reaches 10 up and 10 * 16 / 9 across
    expectNear(lapline::worldToScreenPoint(camera, {0, 0, 10}, kScreen), {640, 360, 10});
    expectNear(lapline::worldToScreenPoint(camera, {0, 10, 10}, kScreen), {640, 720, 10});
    expectNear(lapline::worldToScreenPoint(camera, {-10 * 16.0f / 9, -10, 10}, kScreen),
               {0, 0, 10});
}

TEST_F(CameraProjectionTest, ScreenAndWorldPointsAreEachOthersInverse) {
    camera.transform().setPositionAndRotation({3, 2, -5}, lapline::Quat::euler(20, -35, 10));
    for (Vec3 world : {Vec3{0, 0, 0}, Vec3{4, -1, 30}, Vec3{-7, 5, 2}}) {
        const Vec3 screen = lapline::worldToScreenPoint(camera, world, kScreen);
        expectNear(lapline::screenToWorldPoint(camera, screen, kScreen), world);
        // The ray through that screen point passes through the world point.
        const lapline::Ray ray = lapline::screenPointToRay(camera, {screen.x, screen.y}, kScreen);
        const Vec3 toPoint = world - ray.origin;
        expectNear(ray.direction * toPoint.length(), toPoint);
    }
    // The ray starts on the near clip plane.
    const lapline::Ray centre = lapline::screenPointToRay(camera, {640, 360}, kScreen);
    expectNear(centre.origin, camera.transform().position() + camera.transform().forward() * 0.3f);
}

TEST_F(CameraProjectionTest, TheMainCameraIsTheFirstEnabledOneTaggedSo) {
    EXPECT_EQ(lapline::mainCamera(world), nullptr);
    lapline::SceneObject& tagged = world.createObject("Main");
    tagged.setTag(lapline::kMainCameraTag);
    auto& off = tagged.addComponent<lapline::Camera>();
    off.setEnabled(false);
    auto& on = tagged.addComponent<lapline::Camera>();
    EXPECT_EQ(lapline::mainCamera(world), &on);
    tagged.setActive(false);
    EXPECT_EQ(lapline::mainCamera(world), nullptr);
}

}  // namespace
}  // namespace render_test
