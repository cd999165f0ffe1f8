/*
 * Tests turning the turntable with a finger: a drag turns it, lifting the finger leaves it
 * coasting to a stop, and a new touch ends the coasting. A scripted finger feeds the Input system,
 * and each change to it is followed by a frame in which the script can react.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "frontend/CameraTouchMovementScript.h"

namespace lapline::test {
namespace {

class TurntableTest : public ::testing::Test {
protected:
    World world;
    std::shared_ptr<ScriptedInput> finger = std::make_shared<ScriptedInput>();
    CameraTouchMovementScript* script = nullptr;
    SceneObject* turntable = nullptr;

    void SetUp() override {
        world.addSystem<Input>().setSource(finger);
        turntable = &world.createObject("cars");
        script = &world.createObject("Turntable").addComponent<CameraTouchMovementScript>();
        script->cars = turntable;
        // One frame passes without a touch, so the script has run before the first finger appears.
        world.runFrame(1.0f / 60);
    }
    // Maps angles above 180 to negative ones, so a small turn below zero reads as -3 and not as
    // 357.
    float yaw() const {
        const float y = turntable->transform().eulerAngles().y;
        return y > 180 ? y - 360 : y;
    }
    void frame() { world.runFrame(1.0f / 60); }
};

TEST_F(TurntableTest, DragToTheRightTurnsMinusOneTenthDegreePerPixel) {
    finger->touch(0, {500, 300});
    frame();  // began
    finger->touch(0, {530, 300});
    frame();  // moved 30 px
    EXPECT_NEAR(yaw(), -3.0f, 1e-3f);
    EXPECT_FLOAT_EQ(script->offsety, 30);
    EXPECT_FALSE(script->rotate);
}

TEST_F(TurntableTest, AfterTheFingerLiftsItCoastsAndStopsAfterTwentyTwoFrames) {
    finger->touch(0, {500, 300});
    frame();
    finger->touch(0, {510, 300});
    frame();
    finger->lift(0);
    frame();  // ended
    EXPECT_TRUE(script->rotate);
    int coasting = 0;
    float last = yaw();
    // The bound of 100 ends the loop if the coasting does not stop by itself.
    while (script->rotate && coasting < 100) {
        frame();
        ++coasting;
        EXPECT_LT(yaw(), last);
        last = yaw();
    }
    EXPECT_EQ(coasting, 22);
    frame();
    EXPECT_FLOAT_EQ(yaw(), last);
}

TEST_F(TurntableTest, ATouchStopsTheCoasting) {
    // Puts the script straight into coasting, without a drag and lift first.
    script->rotate = true;
    script->offsety = 10;
    finger->touch(0, {100, 100});
    frame();
    EXPECT_FALSE(script->rotate);
    EXPECT_FLOAT_EQ(script->speed, 0.1f);
}

}  // namespace
}  // namespace lapline::test
