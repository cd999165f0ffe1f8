#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "race/Communicator.h"
#include "race/MusicScript.h"
#include "scenes/LevelScene.h"

namespace lapline {
namespace {

TEST(GameAudio, TheMusicPlaysOnThroughTheRaceAndTheEngineFollowsTheCar) {
    prefs::deleteAll();
    Communicator::DestroyInstance();
    {
        World world;
        world.addSystem<AudioSystem>(AudioSystem::Output::Silent);
        auto script = std::make_shared<ScriptedInput>();
        world.addSystem<Input>().setSource(script);
        RaceSetup setup;
        setup.cars = 2;
        registerScenes(world, loadShippedLevels(), setup);
        // Straight from the start scene into a level, as a launch into a level does.
        world.loadSceneNow(0);
        world.loadSceneNow(2);
        world.runFrame(1.0f / 60);

        SceneObject* music = world.findWithTag("Music");
        ASSERT_NE(music, nullptr);
        EXPECT_NE(music->getComponent<MusicScript>(), nullptr);
        auto* track = music->getComponent<AudioSource>();
        ASSERT_TRUE(track->clip);
        EXPECT_TRUE(track->isPlaying());
        EXPECT_TRUE(track->loop);

        auto* engine = world.findWithTag("Player")->getComponent<AudioSource>();
        ASSERT_NE(engine, nullptr);
        EXPECT_TRUE(engine->isPlaying());
        const float idle = engine->pitch;
        script->press("up");
        for (int k = 0; k < 240; ++k)
            world.runFrame(1.0f / 60);
        EXPECT_GT(engine->pitch, idle);
        EXPECT_TRUE(track->isPlaying()) << "16 s of music loops";
        EXPECT_EQ(world.system<AudioSystem>()->mixer().voiceCount(), 2u);
    }
    Communicator::DestroyInstance();
}

}  // namespace
}  // namespace lapline
