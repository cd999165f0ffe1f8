#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "frontend/LevelSelection.h"

namespace lapline::test {
namespace {

struct LevelButton {
    std::optional<int> levelComplete;  // stored; absent reads 1
    int levelNumber;
    bool lockSet;
    bool open;
};

class LevelSelectionTest : public ::testing::TestWithParam<LevelButton> {
protected:
    World world;
    LevelSelection* level = nullptr;
    Button* button = nullptr;

    void SetUp() override {
        prefs::deleteAll();
        const LevelButton& p = GetParam();
        if (p.levelComplete)
            prefs::setInt("LevelComplete", *p.levelComplete);
        world.scenes().add(1, "MainMenu", [this, p](World& w) {
            SceneObject& o = w.createObject("Level" + std::to_string(p.levelNumber));
            button = &o.addComponent<Button>();
            button->interactable = false;
            level = &o.addComponent<LevelSelection>();
            level->levelNumber = p.levelNumber;
            level->_Lock = p.lockSet;
            SceneObject& lock = w.createObject("Lock");
            lock.transform().setParent(&o.transform());
            level->lockImage = &lock.addComponent<Image>();
            SceneObject& text = w.createObject("Text");
            text.transform().setParent(&o.transform());
            text.setActive(false);
            level->levelText = &text.addComponent<TextLabel>();
        });
        for (int n = 1; n <= 3; ++n)
            world.scenes().add(n + 1, "Level" + std::to_string(n),
                               [](World& w) { w.createObject("Track"); });
        world.loadSceneNow(1);
        world.runFrame(0.125f);
    }
};

TEST_P(LevelSelectionTest, OpensByProgressOrLock) {
    const LevelButton& p = GetParam();
    EXPECT_EQ(button->interactable, p.open);
    EXPECT_EQ(level->lockImage->enabled(), !p.open);
    EXPECT_EQ(level->levelText->sceneObject().activeSelf(), p.open);
    EXPECT_EQ(level->levelText->text(), p.open ? std::to_string(p.levelNumber) : "");
}

TEST_P(LevelSelectionTest, ClickLoadsItsLevel) {
    level->LevelChange();
    world.runFrame(0.125f);
    EXPECT_EQ(world.activeSceneIndex(), 1 + GetParam().levelNumber);
}

INSTANTIATE_TEST_SUITE_P(Progress, LevelSelectionTest,
                         ::testing::Values(LevelButton{std::nullopt, 1, false, true},
                                           LevelButton{std::nullopt, 2, false, false},
                                           LevelButton{2, 3, false, false},
                                           LevelButton{3, 3, false, true},
                                           LevelButton{4, 3, false, true},
                                           LevelButton{std::nullopt, 3, true, true}));

}  // namespace
}  // namespace lapline::test
