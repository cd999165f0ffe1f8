// links: lapline_scenes lapline_engine_audio
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UiLayout.h"
#include "race/Communicator.h"
#include "scenes/LevelScene.h"

namespace {

using namespace lapline;

constexpr Vec2 kScreen{1920, 1080};

// Level 1's race scene with its whole race screen, loaded once per benchmark.
struct RaceScene {
    RaceScene() {
        world.addSystem<Input>().setSource(script);
        registerScenes(world, loadShippedLevels(), {});
        world.loadSceneNow(2);
        world.runFrame(1.0f / 60);
    }
    ~RaceScene() { Communicator::DestroyInstance(); }
    Vec2 centreOf(const char* path) {
        for (SceneObject* root : world.rootObjects()) {
            if (Transform* t = root->transform().find(path))
                return ui_layout::screenRect(t->sceneObject(), kScreen).center();
        }
        return {};
    }
    World world;
    std::shared_ptr<ScriptedInput> script = std::make_shared<ScriptedInput>();
};

// What a finger landing on the screen costs: the hit test over every object of the scene.
void HitTestRaceScreen(benchmark::State& state) {
    RaceScene race;
    const Vec2 gas = race.centreOf("Accelerate");
    for (auto _ : state)
        benchmark::DoNotOptimize(ui_layout::hitTest(race.world, gas, kScreen));
}
BENCHMARK(HitTestRaceScreen)->Unit(benchmark::kMicrosecond);

// The router's work in a frame with two fingers held on the pedals and arrows.
void RouteTwoHeldFingers(benchmark::State& state) {
    RaceScene race;
    race.script->touch(1, race.centreOf("Accelerate"));
    race.script->touch(2, race.centreOf("SteerLeft"));
    race.world.runFrame(1.0f / 60);
    std::vector<Touch> touches = Input::of(race.world)->touches();
    for (Touch& t : touches)
        t.phase = TouchPhase::Stationary;
    PointerRouter& router = PointerRouter::of(race.world);
    for (auto _ : state) {
        router.handlePointers(touches, kScreen);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(RouteTwoHeldFingers)->Unit(benchmark::kMicrosecond);

// A second of sound at 48 kHz in the device's 1024-frame blocks: the music and the engine,
// the engine's pitch and volume changing every block as they do every frame.
void MixOneSecond(benchmark::State& state) {
    auto clip = [](int rate, float seconds) {
        auto c = std::make_shared<AudioClip>();
        c->sampleRate = rate;
        c->samples.resize(static_cast<size_t>(rate * seconds), 0.25f);
        c->length = seconds;
        return c;
    };
    const auto music = clip(22050, 16), engine = clip(22050, 0.4f);
    Mixer mixer(48000);
    std::vector<float> block(2 * 1024);
    float pitch = 1;
    for (auto _ : state) {
        for (int frames = 0; frames < 48000; frames += 1024) {
            pitch = pitch > 3 ? 1 : pitch + 0.01f;
            mixer.setVoices({{1, music, 1, 1, true}, {2, engine, 0.5f, pitch, true}});
            mixer.mix(block.data(), 1024);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(MixOneSecond)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
