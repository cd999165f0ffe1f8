/*
 * Builds a race world for interface tests and drives it frame by frame with scripted touches and
 * key presses. A test calls load first, since the other helpers work on the world, script and
 * screen size it leaves behind. Scripted input takes effect when a frame runs, so tap and key run
 * one after each change.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiLayout.h"
#include "engine/vehicle/OnScreenControls.h"
#include "race/Communicator.h"
#include "scenes/LevelScene.h"

namespace lapline {

// A level (1 unless told) with one opponent, played through a scripted finger and keys.
class RaceHud : public testing::Test {
protected:
    void SetUp() override { prefs::deleteAll(); }
    void TearDown() override {
        world_.reset();
        Communicator::DestroyInstance();
    }

    // The control mode is stored before the level is built. Scene indices run one above the
    // levels, so level 1 loads scene 2.
    void load(int controlMode = 0, Vec2 screen = {1920, 1080}, int level = 1) {
        prefs::setInt("ControlSettings", controlMode);
        Communicator::DestroyInstance();
        // Without this reset the assignment below would build the new world while the old one
        // still lived.
        world_.reset();  // one world at a time
        world_ = std::make_unique<World>();
        script = std::make_shared<ScriptedInput>();
        script->setScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        screen_ = screen;
        world().addSystem<Input>().setSource(script);
        RaceSetup setup;
        setup.cars = 2;
        registerScenes(world(), loadShippedLevels(), setup);
        world().loadSceneNow(level + 1);
        frames(1);
    }
    World& world() { return *world_; }
    void frames(int n) {
        for (int k = 0; k < n; ++k)
            world().runFrame(1.0f / 60);
    }
    // "Root/Child/..." found whether or not it is active.
    SceneObject& object(const std::string& path) {
        // With no slash this is npos, and substr then takes the whole path as the root's name.
        const auto slash = path.find('/');
        for (SceneObject* root : world().rootObjects()) {
            if (root->name() != path.substr(0, slash))
                continue;
            if (slash == std::string::npos)
                return *root;
            if (Transform* t = root->transform().find(path.substr(slash + 1)))
                return t->sceneObject();
        }
        // A reference has to be returned, so a missing path records a failure and the test runs on
        // with the first root.
        ADD_FAILURE() << "no " << path;
        return *world().rootObjects().front();
    }
    Rect rect(const std::string& path) { return ui_layout::screenRect(object(path), screen_); }
    Vec2 centre(const std::string& path) { return rect(path).center(); }
    void tap(const std::string& path) {
        script->touch(1, centre(path));
        frames(1);
        script->lift(1);
        frames(1);
    }
    void key(const char* name) {
        script->press(name);
        frames(1);
        script->release(name);
        frames(1);
    }
    Transform& playerCar() { return world().findWithTag("Player")->transform(); }
    OnScreenControls& controls() { return OnScreenControls::of(world()); }

    std::unique_ptr<World> world_;
    std::shared_ptr<ScriptedInput> script;
    Vec2 screen_;
};

}  // namespace lapline
