#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

namespace lapline {
namespace {

TEST(Button, ClicksReachListenersOnlyWhenInteractableAndActive) {
    World world;
    auto& button = world.createObject("b").addComponent<Button>();
    int clicks = 0;
    Listener<> count = [&] { ++clicks; };
    button.onClick.addListener(count);
    button.click();
    button.interactable = false;
    button.click();
    button.interactable = true;
    button.sceneObject().setActive(false);
    button.click();
    button.sceneObject().setActive(true);
    button.onClick.removeListener(count);
    button.click();
    EXPECT_EQ(clicks, 1);
}

TEST(Button, CopiesDoNotCallTheOriginalsListeners) {
    World world;
    SceneObject& original = world.createObject("b");
    int clicks = 0;
    original.addComponent<Button>().onClick.addListener([&] { ++clicks; });
    world.instantiate(original).getComponent<Button>()->click();
    EXPECT_EQ(clicks, 0);
}

TEST(Button, ACallOnClickReachesItsTargetOnlyWhileTheTargetLives) {
    World world;
    auto& button = world.createObject("b").addComponent<Button>();
    SceneObject& target = world.createObject("target");
    callOnClick(button, target, [](SceneObject& o) { o.setTag("clicked"); });
    button.click();
    EXPECT_EQ(target.tag(), "clicked");
    world.destroyImmediate(target);
    button.click();  // nothing to call, and no crash
}

TEST(Slider, ClampsAndNotifiesRealChanges) {
    World world;
    auto& slider = world.createObject().addComponent<Slider>();
    std::vector<float> heard;
    slider.onValueChanged.addListener([&](float v) { heard.push_back(v); });
    slider.setValue(0.5f);
    slider.setValue(0.5f);
    slider.setValue(3.0f);
    slider.setValueWithoutNotify(0.2f);
    EXPECT_EQ(heard, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_FLOAT_EQ(slider.value(), 0.2f);
}

}  // namespace
}  // namespace lapline
