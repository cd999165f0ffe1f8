#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/vehicle/SmoothLookAt.h"

namespace lapline {
namespace {

class SmoothLookAtTest : public ::testing::Test {
protected:
    SmoothLookAtTest() { pivot.addComponent<SmoothLookAt>(); }
    SmoothLookAt& look() { return *pivot.getComponent<SmoothLookAt>(); }
    float yaw() const { return pivot.transform().eulerAngles().y; }

    World world;
    SceneObject& pivot = world.createObject("Pivot");
};

TEST_F(SmoothLookAtTest, TurnsPartWayEachFrameAndConverges) {
    SceneObject& node = world.createObject("Node");
    node.transform().setPosition({10, 0, 0});  // 90 degrees to the right
    look().target = &node.transform();
    world.runFrame(1 / 60.0f);
    EXPECT_NEAR(yaw(), 90 * (6.0f / 60), 0.05f);  // fraction = frame time x damping
    world.runFrame(1 / 60.0f);
    EXPECT_NEAR(yaw(), 9 + 81 * 0.1f, 0.05f);
    for (int i = 0; i < 120; ++i)
        world.runFrame(1 / 60.0f);
    EXPECT_NEAR(yaw(), 90, 0.01f);

    world.setTimeScale(0);  // paused: no frame time, no turning
    node.transform().setPosition({0, 0, 10});
    world.runFrame(1 / 60.0f);
    EXPECT_NEAR(yaw(), 90, 0.01f);

    world.setTimeScale(1);
    look().smooth = false;
    world.runFrame(1 / 60.0f);
    EXPECT_NEAR(angleBetween(pivot.transform().rotation(), Quat::identity()), 0, 0.01f);
}

TEST_F(SmoothLookAtTest, LocalYawOnACarIsTheBearingFromItsHeading) {
    SceneObject& car = world.createObject("Car");
    car.transform().setEulerAngles({0, 30, 0});
    pivot.transform().setParent(&car.transform(), false);
    SceneObject& node = world.createObject("Node");
    node.transform().setPosition({-10, 0, 0});  // world bearing 270, 120 left of the heading
    look().target = &node.transform();
    look().smooth = false;
    world.runFrame(1 / 60.0f);
    EXPECT_NEAR(pivot.transform().localEulerAngles().y, 240, 0.01f);
}

TEST_F(SmoothLookAtTest, WithoutATargetItLooksAtTheObjectNamedTarget) {
    world.runFrame(1 / 60.0f);  // nothing to look at yet: stays
    EXPECT_NEAR(yaw(), 0, 1e-4f);
    SceneObject& target = world.createObject("Target");
    target.transform().setPosition({0, 0, -5});
    look().smooth = false;
    world.runFrame(1 / 60.0f);
    EXPECT_NEAR(yaw(), 180, 0.01f);
    EXPECT_EQ(look().target.get(), &target.transform());
}

}  // namespace
}  // namespace lapline
