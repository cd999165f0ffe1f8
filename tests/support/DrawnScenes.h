#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiDrawing.h"
#include "gamedata/LevelData.h"
#include "scenes/LevelScene.h"
#include "support/FreshGame.h"

namespace lapline::test {

// The game's scenes drawn off-screen, the keys scripted, from no saved settings.
class DrawnScenes : public FreshGame {
protected:
    // Call first in SetUp; a context that cannot be made is a fatal failure.
    void drawScenes(int width, int height, const RaceSetup& setup) {
        FreshGame::SetUp();
        std::string error;
        auto context = OffscreenContext::create({width, height}, &error);
        ASSERT_TRUE(context) << error;
        renderer = &world.addSystem<RenderSystem>(std::move(context));
        addUiLayer(*renderer);
        keys = std::make_shared<ScriptedInput>();
        keys->setScreenSize(width, height);
        world.addSystem<Input>().setSource(keys);
        registerScenes(world, loadShippedLevels(), setup);
    }

    World world;
    RenderSystem* renderer = nullptr;
    std::shared_ptr<ScriptedInput> keys;
};

}  // namespace lapline::test
