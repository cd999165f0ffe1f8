/*
 * Builds a small main menu in a World of its own, so that tests can drive the menu, the free-coins
 * panel and the ad rewards together. SetUp clears stored preferences and static race state, then
 * registers three scenes whose builder functions run when a scene is loaded. A test goes in
 * through enterFromLaunch or enter, steps time with frame, and reads the outcome through
 * garageShown and coinLabel. The raw pointers to scene objects are null until the menu is first
 * entered, and each later entry points them at the newly built scene.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeAds.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "frontend/AdRewardManager.h"
#include "frontend/FreeCoins.h"
#include "frontend/MainMenuScript.h"
#include "race/Communicator.h"
#include "race/GameManager.h"

namespace lapline::test {

// A main menu wired by hand: the 28 garage objects, ten cars in a row, three level
// pictures, the arrow pictures, the coin label, the video button, the free-coins panel and
// a reward manager. Scene 0 is an empty start scene that carries the music object.
class MenuFixture : public ::testing::Test {
public:
    // An eighth of a second is exact in binary, so summed frames do not drift: eight of them make
    // exactly 1 s.
    static constexpr float kFrame = 0.125f;

    World world;
    MainMenuScript* menu = nullptr;
    FreeCoins* panel = nullptr;
    SceneObject* pivot = nullptr;
    std::shared_ptr<Sprite> unlockedArrow = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> lockedArrow = std::make_shared<Sprite>();
    std::vector<std::shared_ptr<Sprite>> pictures;

    void SetUp() override {
        // Preferences and these statics outlive a single test, so coins or scores of the test
        // before would leak into this one if they were kept.
        prefs::deleteAll();
        Communicator::DestroyInstance();
        MainMenuScript::MenuScores = 0;
        GameManager::poinTs = 0;
        unlockedArrow->name = "unlocked";
        lockedArrow->name = "locked";
        for (int k = 0; k < 3; ++k) {
            pictures.push_back(std::make_shared<Sprite>());
            pictures.back()->name = "level" + std::to_string(k + 1);
        }
        // Marked persistent so that the music outlives the switch to scene 1. A test that calls
        // enter without loading scene 0 first has no music object.
        world.scenes().add(0, "Start", [](World& w) {
            SceneObject& music = w.createObject("Music");
            music.setTag("Music");
            music.addComponent<AudioSource>().volume = 0.8f;
            music.markPersistent();
        });
        world.scenes().add(1, "MainMenu", [this](World& w) { build(w); });
        world.scenes().add(2, "Level1", [](World& w) { w.createObject("Level1"); });
    }
    void TearDown() override { Communicator::DestroyInstance(); }

    // Objects made here start inactive, so one that is found active later was switched on after
    // the scene was wired.
    SceneObject& object(World& w, const std::string& name) {
        SceneObject& o = w.createObject(name);
        o.setActive(false);
        return o;
    }

    // The script is added first and its references are filled in afterwards, so it must not need
    // them at the moment of addComponent.
    void build(World& w) {
        SceneObject& holder = w.createObject("MainMenu");
        menu = &holder.addComponent<MainMenuScript>();
        MainMenuScript& m = *menu;
        for (int k = 0; k < MainMenuScript::kSlots; ++k) {
            SceneObject& car = object(w, "Car" + std::to_string(k));
            car.transform().setPosition({8.0f * static_cast<float>(k), 0, 0});
            m.cars.emplace_back(&car);
        }
        // Starts at 1 because slot 0 has neither lock icon nor purchase button. With ten slots
        // that makes 9 + 9 objects here and 10 play buttons below, 28 in all. The icon of slot 1
        // carries no number: LockCarIcon, then LockCarIcon2, LockCarIcon3 and so on.
        for (int k = 1; k < MainMenuScript::kSlots; ++k) {
            m.lockIcon(k) = &object(w, "LockCarIcon" + (k == 1 ? "" : std::to_string(k)));
            m.purchaseButton(k) = &object(w, "carpurchaseButton" + std::to_string(k));
        }
        for (int k = 0; k < MainMenuScript::kSlots; ++k)
            m.playButton(k) = &object(w, "playButton" + std::to_string(k));

        pivot = &w.createObject("cameraPivotObject");
        pivot->transform().setPosition({0, 0, -10});
        m.cameraPivotObject = pivot;
        m.MainMenuPoints = &w.createObject("MainMenuPoints").addComponent<TextLabel>();
        m.videoButton = &w.createObject("videoButton").addComponent<Button>();
        m.musicVolume = &w.createObject("musicVolume").addComponent<Slider>();
        // Set without notifying, so that wiring the scene does not pass for a player moving the
        // slider.
        m.musicVolume->setValueWithoutNotify(1);
        m.levelScreenPlaceholder = &w.createObject("levelScreenPlaceholder").addComponent<Image>();
        m.levelScreenPlaceholder->sprite = pictures[0];
        for (const auto& p : pictures)
            m.levelScreens.push_back(p);
        m.rightArrowLevelSelection =
            &w.createObject("rightArrowLevelSelection").addComponent<Image>();
        m.rightArrowLevelSelection->sprite = unlockedArrow;
        m.rightArrowSpriteReplacement = lockedArrow;
        m.carSelectionScreen = &w.createObject("carSelectionScreen");
        m.levelSelectionScreen = &object(w, "levelSelectionScreen");
        m.instructionScreen = &object(w, "instructionScreen");

        SceneObject& coinsPanel = object(w, "FreeCoinsPanel");
        panel = &coinsPanel.addComponent<FreeCoins>();
        panel->coins = &w.createObject("coins").addComponent<TextLabel>();
        w.createObject("AdRewardManager").addComponent<AdRewardManager>();
    }

    // From launch, as the game enters the menu: the start scene first.
    void enterFromLaunch() {
        // The order matters: the preference is written after the start scene has loaded and before
        // the menu does, so the menu finds 0 as the scene left behind.
        world.loadSceneNow(0);
        prefs::setInt("lastloadedLevel", 0);
        enter();
    }
    void enter() {
        // The frame after the load gives the new scene one update before a test looks at it.
        world.loadSceneNow(1);
        frame();
    }
    void frame(int count = 1) {
        for (int k = 0; k < count; ++k)
            world.runFrame(kFrame);
    }

    // The active ones of the 28 garage objects.
    std::vector<std::string> garageShown() const {
        std::vector<std::string> shown;
        // Objects are picked by name prefix, so the names given in build and the prefixes here
        // must change together. The result keeps the order of allObjects.
        for (SceneObject* o : world.allObjects()) {
            const std::string& n = o->name();
            const bool garage = n.starts_with("LockCarIcon") || n.starts_with("playButton") ||
                                n.starts_with("carpurchaseButton");
            if (garage && o->activeSelf())
                shown.push_back(n);
        }
        return shown;
    }
    std::string coinLabel() const { return menu->MainMenuPoints->text(); }
};

}  // namespace lapline::test
