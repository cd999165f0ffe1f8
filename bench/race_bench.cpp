// links: lapline_scenes
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/core/World.h"
#include "engine/files/Folders.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/SettingsStore.h"
#include "race/Communicator.h"
#include "scenes/HeadlessRace.h"
#include "scenes/LevelScene.h"

#include <btBulletDynamicsCommon.h>

namespace lapline {
namespace {

const LevelSet& levels() {
    static const LevelSet all = loadShippedLevels();
    return all;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A whole 3-lap race of 12 cars, headless; "x_realtime" is simulated seconds per CPU second.
void BM_Race3Laps12Cars(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    double simulated = 0, cpu = 0;
    for (auto _ : state) {
        HeadlessRaceOptions options;
        options.level = level;
        options.waitForOthers = 0;  // ends with the player's finish
        const auto start = std::chrono::steady_clock::now();
        const RaceOutcome outcome = runHeadlessRace(levels(), options);
        cpu += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += outcome.simulatedSeconds;
        if (!outcome.playerFinished)
            state.SkipWithError("the race did not finish");
    }
    state.counters["x_realtime"] = simulated / cpu;
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_Race3Laps12Cars)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// The same level scene, raced for a while, then stepped for `kSteps` physics steps two ways:
// the whole game (frames of one physics step each: engine, race logic, physics) and the Bullet
// world alone. "overhead" is the whole game's time over Bullet's, minus one.
constexpr int kWarmUpFrames = 500;
constexpr int kSteps = 1000;

struct RaceWorld {
    World world;
    RaceWorld() {
        Communicator::DestroyInstance();
        scene_physics_world();
        registerScenes(world, levels(), RaceSetup{});
        world.loadSceneNow(2);
        for (int k = 0; k < kWarmUpFrames; ++k)
            world.runFrame(Time::kPhysicsStep);
    }
    void scene_physics_world() { world.addSystem<Physics>(); }
};

void BM_WholeGameStep(benchmark::State& state) {
    RaceWorld race;
    for (auto _ : state) {
        for (int k = 0; k < kSteps; ++k)
            race.world.runFrame(Time::kPhysicsStep);
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_WholeGameStep)->Unit(benchmark::kMillisecond);

void BM_BulletWorldAloneStep(benchmark::State& state) {
    RaceWorld race;
    btDiscreteDynamicsWorld& bullet = Physics::of(race.world)->dynamicsWorld();
    for (auto _ : state) {
        for (int k = 0; k < kSteps; ++k)
            bullet.stepSimulation(Time::kPhysicsStep, 0, Time::kPhysicsStep);
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_BulletWorldAloneStep)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lapline

int main(int argc, char** argv) {
    // Benchmarks keep off the player's saves.
    const auto dir = std::filesystem::temp_directory_path() / "lapline-race-bench";
    lapline::folders::setPersistentData(dir);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    lapline::SettingsStore::resetShared();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return 0;
}
