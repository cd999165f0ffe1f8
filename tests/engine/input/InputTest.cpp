#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace lapline {
namespace {

TEST(Input, KeysGoDownStayHeldAndGoUp) {
    World world;
    Input& input = world.addSystem<Input>();
    auto script = std::make_shared<ScriptedInput>();
    input.setSource(script);

    script->press("k");
    world.runFrame(0.1f);
    EXPECT_TRUE(input.keyDown("k"));
    EXPECT_TRUE(input.key("k"));
    world.runFrame(0.1f);
    EXPECT_FALSE(input.keyDown("k"));
    EXPECT_TRUE(input.key("k"));
    script->release("k");
    world.runFrame(0.1f);
    EXPECT_TRUE(input.keyUp("k"));
    EXPECT_FALSE(input.key("k"));
}

TEST(Input, TouchesMoveThroughTheirPhases) {
    World world;
    Input& input = world.addSystem<Input>();
    auto script = std::make_shared<ScriptedInput>();
    input.setSource(script);

    script->touch(1, {100, 200});
    world.runFrame(0.1f);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
    world.runFrame(0.1f);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Stationary);
    script->touch(1, {110, 200});
    world.runFrame(0.1f);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(input.touches()[0].deltaPosition, (Vec2{10, 0}));
    script->lift(1);
    world.runFrame(0.1f);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
    world.runFrame(0.1f);
    EXPECT_EQ(input.touchCount(), 0);
}

}  // namespace
}  // namespace lapline
