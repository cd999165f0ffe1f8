/*
 * Checks how Utils turns screen points and world points into positions on a canvas. The setup
 * fixes the screen at 800 by 600, and the helpers place cameras and canvases so that the expected
 * points can be worked out by hand. A canvas without a camera takes pixels as they are, while one
 * with a camera gets the point where the line of sight meets its plane. World points go through
 * the main camera first, which is found by its tag.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/MainCamera.h"
#include "sdk/utils/Utils.h"
#include "support/ExpectNear.h"

namespace utils_test {
namespace {

using lapline::Vec3;
using TovarnSDKSlim::Utils;

using lapline::test::expectNear;

class UISpaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& input = world.addSystem<lapline::Input>();
        auto script = std::make_shared<lapline::ScriptedInput>();
        script->setScreenSize(800, 600);
        input.setSource(script);
        // One frame runs with the scripted source in place before a test asks for screen
        // positions.
        world.runFrame(1.0f / 60);
    }
    // The default tag makes this the main camera; any other tag gives a camera that a canvas can
    // use but WorldToUISpace won't find.
    lapline::Camera& camera(Vec3 position, const char* tag = lapline::kMainCameraTag) {
        lapline::SceneObject& object = world.createObject("Camera");
        object.setTag(tag);
        object.transform().setPosition(position);
        return object.addComponent<lapline::Camera>();
    }
    // Without a second argument the canvas has no camera and counts as an overlay.
    lapline::Canvas& canvas(Vec3 position, lapline::Camera* seenThrough = nullptr) {
        lapline::SceneObject& object = world.createObject("Canvas");
        object.transform().setPosition(position);
        auto& c = object.addComponent<lapline::Canvas>();
        c.worldCamera = seenThrough;
        return c;
    }

    lapline::LogCapture log;
    lapline::World world;
};

TEST_F(UISpaceTest, AnOverlayCanvasTakesScreenPixelsAsItsPlane) {
    auto& overlay = canvas({0, 0, 5});
    // The depth comes from the canvas, 5, and the 42 of the screen point is dropped.
    expectNear(Utils::ScreenToUISpace(overlay, {100, 50, 42}), {100, 50, 5});
}

TEST_F(UISpaceTest, ACanvasSeenThroughACameraGetsThePointUnderTheScreenPoint) {
    auto& eye = camera({0, 0, 0}, "Untagged");
    auto& onCamera = canvas({0, 0, 10}, &eye);
    // The screen's centre lies straight ahead; its top right corner at the view's edge.
    expectNear(Utils::ScreenToUISpace(onCamera, {400, 300, 0}), {0, 0, 10});
    // Half of a 60 degree vertical view at distance 10: 10 * tan(30°) is about 5.77. The screen is
    // 800 by 600, so half the width is 5.77 * 800 / 600, about 7.70.
    const float halfHeight = 10 * std::tan(30 * lapline::kDegToRad);
    expectNear(Utils::ScreenToUISpace(onCamera, {800, 600, 0}),
               {halfHeight * 800 / 600, halfHeight, 10});
}

TEST_F(UISpaceTest, AWorldPointLandsOnTheCanvasWhereTheMainCameraSeesIt) {
    auto& main = camera({0, 0, 0});
    auto& onCamera = canvas({0, 0, 10}, &main);
    // Twice as far as the canvas: half the offset on the canvas's plane.
    expectNear(Utils::WorldToUISpace(onCamera, {2, 4, 20}), {1, 2, 10});

    // A canvas turned to face the camera from the side still gets a point on its plane.
    auto& turned = canvas({0, 0, 10}, &main);
    turned.transform().setRotation(lapline::Quat::euler(0, 30, 0));
    const Vec3 onTurned = Utils::WorldToUISpace(turned, {2, 4, 20});
    // The vector from the canvas origin to the point must be at right angles to the canvas's
    // forward direction; that holds just for points on its plane.
    EXPECT_NEAR(lapline::dot(onTurned - Vec3{0, 0, 10}, turned.transform().forward()), 0, 1e-3f);
}

TEST_F(UISpaceTest, WithoutAMainCameraTheCanvasOriginAndAnErrorLine) {
    // There is a camera, but its tag isn't the main one, so it must not be used in its place.
    camera({0, 0, 0}, "Untagged");
    auto& overlay = canvas({3, 4, 5});
    expectNear(Utils::WorldToUISpace(overlay, {1, 1, 1}), {3, 4, 5});
    EXPECT_TRUE(log.contains(lapline::LogLevel::Error, "Utils-WorldToUISpace: no main camera"));
}

}  // namespace
}  // namespace utils_test
