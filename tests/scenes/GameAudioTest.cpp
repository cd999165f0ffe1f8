#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/Prefs.h"
#include "engine/vehicle/CarController.h"
#include "race/Communicator.h"
#include "race/GameManager.h"
#include "race/ImpactSound.h"
#include "race/MusicScript.h"
#include "scenes/LevelScene.h"

namespace lapline {
namespace {

TEST(GameAudio, TheMusicPlaysOnThroughTheRaceAndTheEngineFollowsTheCar) {
    prefs::deleteAll();
    prefs::setFloat("SoundEffectsVolume", 0.25f);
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
        EXPECT_EQ(track->group, AudioGroup::Music);
        // Everything else is a sound effect, at the stored volume.
        EXPECT_EQ(world.system<AudioSystem>()->mixer().groupVolume(AudioGroup::Effects), 0.25f);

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

// Mean square of the left channel of a stereo recording at the silent rate between two level
// times; at one frequency (Goertzel's filter) when `hz` is given.
double energy(const std::vector<float>& mix, float from, float to, double hz = 0) {
    const auto frame = [](float t) {
        return 2 * static_cast<size_t>(std::max(t, 0.0f) * AudioSystem::kSilentRate);
    };
    const size_t first = frame(from), last = std::min(mix.size(), frame(to));
    const double w = 2 * std::numbers::pi * hz / AudioSystem::kSilentRate;
    double sum = 0, s1 = 0, s2 = 0;
    size_t n = 0;
    for (size_t i = first; i < last; i += 2, ++n) {
        sum += double{mix[i]} * mix[i];
        const double s0 = mix[i] + 2 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    if (n == 0)
        return 0;
    if (hz == 0)
        return sum / static_cast<double>(n);
    const double power = s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
    return 2 * power / (static_cast<double>(n) * static_cast<double>(n));
}

TEST(GameAudio, ARaceStartBeepsThreeTimesThenGoAndAFenceHitKnocks) {
    prefs::deleteAll();
    Communicator::DestroyInstance();
    {
        World world;
        auto& audio = world.addSystem<AudioSystem>(AudioSystem::Output::Record);
        world.addSystem<Input>().setSource(std::make_shared<ScriptedInput>());
        RaceSetup setup;
        setup.cars = 2;
        registerScenes(world, loadShippedLevels(), setup);
        world.loadSceneNow(2);
        auto run = [&](float seconds) {
            for (int k = 0; k < static_cast<int>(seconds * 60); ++k)
                world.runFrame(1.0f / 60);
        };
        run(4);
        const float start =
            world.find("GameManager")->getComponent<GameManager>()->stats->startTime;

        // Into the fence on the right at an angle, fast.
        SceneObject& car = *world.findWithTag("Player");
        const Transform& t = car.transform();
        const Vec3 facing = (t.forward() + t.right()).normalized();
        car.getComponent<CarController>()->resetTo(t.position() + t.right() * 5, facing);
        car.getComponent<RigidBody>()->setVelocity(facing * 20);
        const auto* knock = car.getComponent<ImpactSound>();
        for (int k = 0; k < 120 && knock->hits == 0; ++k)
            run(1.0f / 60);
        ASSERT_EQ(knock->hits, 1);
        EXPECT_GT(knock->lastHitStrength, ImpactSound::kLoudest) << "a hard hit";
        run(0.5f);
        const std::vector<float> mix = audio.takeRecording();
        ASSERT_GT(mix.size(), 2u * static_cast<size_t>(4.5f * AudioSystem::kSilentRate));

        // The beeps stand out of the engine's hum at their pitch; between them it is quiet.
        const double quiet = energy(mix, 0.4f, 0.9f, 880);
        for (float at : {0.0f, 1.0f, 2.0f}) {
            SCOPED_TRACE(at);
            EXPECT_GT(energy(mix, at + 0.03f, at + 0.15f, 880), 100 * quiet);
        }
        EXPECT_GT(energy(mix, start + 0.03f, start + 0.3f, 1760),
                  100 * energy(mix, 1.4f, 1.9f, 1760));
        // The knock is much louder than the engine and the tyres just before it. (The sound of a
        // frame is mixed at its end, so the recording runs up to a frame ahead of level time.)
        const float hit = knock->lastHitAt;
        EXPECT_GT(energy(mix, hit - 0.02f, hit + 0.1f), 3 * energy(mix, hit - 0.5f, hit - 0.05f));
    }
    Communicator::DestroyInstance();
}

}  // namespace
}  // namespace lapline
