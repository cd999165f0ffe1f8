#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "frontend/MainMenuScript.h"
#include "race/Communicator.h"
#include "scenes/LevelScene.h"

namespace lapline::test {

// The main menu as the game builds it, entered after consent, with what a store holds.
class MenuSceneFixture : public ::testing::Test {
protected:
    std::unique_ptr<World> world;

    void SetUp() override { prefs::deleteAll(); }
    void TearDown() override {
        world.reset();
        Communicator::DestroyInstance();
    }

    // A launch: the start scene, then the menu as the splash loads it.
    void launch() {
        world.reset();
        Communicator::DestroyInstance();
        prefs::setInt("ConsentPopUp", 1);
        world = std::make_unique<World>();
        world->addSystem<Input>();
        registerScenes(*world, levels_, {});
        world->loadSceneNow(0);
        world->runFrame(kFrame);
        world->loadSceneNow(1);
        frames(2);
    }
    void frames(int n) {
        for (int k = 0; k < n; ++k)
            world->runFrame(kFrame);
    }
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }
    SceneObject& object(const std::string& name) {
        SceneObject* o = world->find(name);
        if (!o)
            throw std::runtime_error("no active " + name);
        return *o;
    }
    // What lies below the active object Name at that path ("Child/Grandchild").
    SceneObject& object(const std::string& name, const std::string& below) {
        Transform* t = object(name).transform().find(below);
        if (!t)
            throw std::runtime_error("nothing " + below + " below " + name);
        return t->sceneObject();
    }
    template <class T>
    T& component(const std::string& name) {
        return *object(name).getComponentInChildren<T>();
    }
    void click(const std::string& name) {
        component<Button>(name).click();
        frames(1);
    }
    MainMenuScript& menu() { return *world->findComponent<MainMenuScript>(); }

    static constexpr float kFrame = 1.0f / 60;

private:
    LevelSet levels_ = loadShippedLevels();
};

}  // namespace lapline::test
