#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SteeringWheel.h"
#include "engine/ui/UiLayout.h"

namespace lapline {
namespace {

// A 1920 x 1080 screen (the canvas's reference, so units are pixels) with a finger on it.
class Pointers : public testing::Test {
protected:
    Pointers() {
        world.addSystem<Input>().setSource(script);
        PointerRouter::of(world);
        canvas.addComponent<Canvas>();
    }

    template <class Control>
    Control& control(Vec2 bottomLeft, Vec2 size) {
        SceneObject& o = world.createObject(typeid(Control).name());
        o.transform().setParent(&canvas.transform(), false);
        auto& rt = o.addComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = bottomLeft;
        rt.sizeDelta = size;
        return o.addComponent<Control>();
    }
    void frame() { world.runFrame(1.0f / 60); }
    void down(Vec2 p, int finger = 1) {
        script->touch(finger, p);
        frame();
    }
    void lift(int finger = 1) {
        script->lift(finger);
        frame();
    }
    const Touch& touch() { return Input::of(world)->touches().at(0); }

    World world;
    std::shared_ptr<ScriptedInput> script = std::make_shared<ScriptedInput>();
    SceneObject& canvas = world.createObject("Canvas");
};

TEST_F(Pointers, ATapOnAButtonClicksItAndAPressHoldsItDown) {
    Button& button = control<Button>({100, 100}, {200, 100});
    int clicks = 0, presses = 0, releases = 0;
    button.onClick.addListener([&] { ++clicks; });
    button.onPress.addListener([&] { ++presses; });
    button.onRelease.addListener([&] { ++releases; });

    down({150, 150});
    EXPECT_TRUE(button.pressed());
    EXPECT_TRUE(touch().onUI);
    for (int k = 0; k < 30; ++k)
        frame();
    EXPECT_TRUE(button.pressed());
    EXPECT_EQ(clicks, 0);
    lift();
    EXPECT_FALSE(button.pressed());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(PointerRouter::of(world).heldFingers(), 0u);
}

TEST_F(Pointers, SlidingOffAButtonReleasesItWithoutAClickAndBackOnPressesItAgain) {
    Button& button = control<Button>({100, 100}, {200, 100});
    int clicks = 0, presses = 0;
    button.onClick.addListener([&] { ++clicks; });
    button.onPress.addListener([&] { ++presses; });
    down({150, 150});
    down({600, 150});
    EXPECT_FALSE(button.pressed());
    down({160, 150});
    EXPECT_TRUE(button.pressed());
    down({900, 900});
    lift();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(presses, 2);
}

TEST_F(Pointers, AButtonLetsGoWhenItIsHiddenOrMadeUninteractable) {
    Button& button = control<Button>({100, 100}, {200, 100});
    int clicks = 0, releases = 0;
    button.onClick.addListener([&] { ++clicks; });
    button.onRelease.addListener([&] { ++releases; });
    down({150, 150});
    button.sceneObject().setActive(false);
    EXPECT_FALSE(button.pressed());
    button.sceneObject().setActive(true);
    frame();
    lift();
    EXPECT_EQ(clicks, 0);  // the finger stayed the UI's but no longer the button's

    down({150, 150});
    button.interactable = false;
    frame();
    EXPECT_FALSE(button.pressed());
    lift();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(releases, 2);
}

TEST_F(Pointers, TwoFingersHoldTwoButtonsAtOnce) {
    Button& gas = control<Button>({1600, 100}, {200, 200});
    Button& left = control<Button>({100, 100}, {200, 200});
    script->touch(1, {1700, 200});
    script->touch(2, {200, 200});
    frame();
    EXPECT_TRUE(gas.pressed());
    EXPECT_TRUE(left.pressed());
    lift(2);
    EXPECT_TRUE(gas.pressed());
    EXPECT_FALSE(left.pressed());
}

TEST_F(Pointers, ASliderFollowsTheFingerAlongItsLength) {
    Slider& slider = control<Slider>({100, 500}, {800, 40});
    slider.minValue = 0;
    slider.maxValue = 2;
    std::vector<float> heard;
    slider.onValueChanged.addListener([&](float v) { heard.push_back(v); });
    down({300, 520});  // a quarter along
    EXPECT_FLOAT_EQ(slider.value(), 0.5f);
    down({700, 900});  // dragged up and off it: still its finger
    EXPECT_FLOAT_EQ(slider.value(), 1.5f);
    down({2000, 520});
    EXPECT_FLOAT_EQ(slider.value(), 2.0f);
    lift();
    down({1500, 520});  // a new finger beside it does nothing
    EXPECT_FLOAT_EQ(slider.value(), 2.0f);
    EXPECT_EQ(heard, (std::vector<float>{0.5f, 1.5f, 2.0f}));
}

TEST_F(Pointers, TheWheelTurnsWithTheFingerRoundItsCentreAndComesBack) {
    SteeringWheel& wheel = control<SteeringWheel>({100, 100}, {400, 400});  // centre 300, 300
    wheel.maxAngle = 180;
    down({480, 300});  // 3 o'clock
    EXPECT_FLOAT_EQ(wheel.angle(), 0);
    down({300, 120});  // 6 o'clock: a quarter turn clockwise
    EXPECT_NEAR(wheel.angle(), 90, 1e-3f);
    EXPECT_NEAR(wheel.value(), 0.5f, 1e-5f);
    EXPECT_NEAR(wheel.transform().localEulerAngles().z, 360 - 90, 1e-2f);
    down({120, 300});  // on to 9 o'clock: full lock
    down({300, 480});  // and past it: held at the lock
    EXPECT_FLOAT_EQ(wheel.value(), 1);
    down({120, 300});  // back a quarter
    EXPECT_NEAR(wheel.value(), 0.5f, 1e-5f);
    down({-100, 700});  // off the wheel, still turning it: on to half past ten
    EXPECT_NEAR(wheel.angle(), 135, 1e-3f);
    lift();
    EXPECT_FALSE(wheel.held());
    for (int k = 0; k < 60; ++k)
        frame();
    EXPECT_FLOAT_EQ(wheel.angle(), 0);
}

TEST_F(Pointers, KeysAndTheStickTurnTheWheelWhenNoFingerHoldsIt) {
    SteeringWheel& wheel = control<SteeringWheel>({100, 100}, {400, 400});
    script->press("left");
    for (int k = 0; k < 15; ++k)
        frame();
    EXPECT_LT(wheel.value(), -0.4f);
    script->release("left");
    script->setStick({0.5f, 0});
    frame();
    EXPECT_FLOAT_EQ(wheel.value(), 0.5f);
}

TEST_F(Pointers, AFingerThatCameDownOnAButtonDoesNotTurnTheWheel) {
    Button& button = control<Button>({700, 100}, {200, 200});
    SteeringWheel& wheel = control<SteeringWheel>({100, 100}, {400, 400});
    down({800, 200});
    down({480, 300});
    down({300, 120});
    EXPECT_FLOAT_EQ(wheel.angle(), 0);
    EXPECT_TRUE(touch().onUI);
    lift();
    EXPECT_FALSE(button.pressed());
}

TEST_F(Pointers, TouchesOffTheUiAreTheGamesAndPanelsKeepTheirs) {
    control<Button>({100, 100}, {200, 200});
    down({1000, 800});
    EXPECT_FALSE(touch().onUI);
    down({150, 150});  // sliding onto a button later does not give it the finger
    EXPECT_FALSE(touch().onUI);
    lift();

    SceneObject& panel = world.createObject("Panel");
    panel.addComponent<Canvas>().sortingOrder = 1;
    panel.addComponent<Image>().blocksPointer = true;
    down({1000, 800});
    EXPECT_TRUE(touch().onUI);
    EXPECT_EQ(PointerRouter::of(world).heldFingers(), 1u);
}

TEST_F(Pointers, AFingerTheSourceLosesIsLetGoWithoutAClick) {
    Button& button = control<Button>({100, 100}, {200, 100});
    int clicks = 0;
    button.onClick.addListener([&] { ++clicks; });
    down({150, 150});
    world.system<Input>()->setSource(std::make_shared<ScriptedInput>());
    frame();
    EXPECT_FALSE(button.pressed());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(PointerRouter::of(world).heldFingers(), 0u);
}

}  // namespace
}  // namespace lapline
