// links: lapline_scenes lapline_frontend
// The front end's speed: the start-up to the first main-menu frame on a store that already
// has consent, and one main-menu frame.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/World.h"
#include "engine/files/Folders.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "frontend/MainMenuScript.h"
#include "frontend/Splash.h"
#include "race/Communicator.h"
#include "scenes/LevelScene.h"
#include "scenes/ScenePhysics.h"

namespace lapline {
namespace {

constexpr float kFrame = 1.0f / 60;

// A data folder whose store holds consent, as after the first launch.
const std::filesystem::path& dataFolder() {
    static const std::filesystem::path dir = [] {
        auto d =
            std::filesystem::temp_directory_path() / ("lapline-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        folders::setPersistentData(d);
        prefs::setInt("ConsentPopUp", 1);
        prefs::save();
        return d;
    }();
    return dir;
}

void registerGame(World& world) {
    world.addSystem<Input>();
    scene_physics::ensurePhysics(world);
    registerScenes(world, loadShippedLevels(), {});
}

// Everything the game does from its first line to the main menu's first frame: level and
// car files read, scenes registered, the start scene, and the main menu built and run once.
// The splash's 2 s wait is skipped: the menu is loaded as the splash would load it.
void BM_StartToFirstMenuFrame(benchmark::State& state) {
    dataFolder();
    for (auto _ : state) {
        Communicator::DestroyInstance();
        World world;
        registerGame(world);
        world.loadSceneNow(0);
        world.runFrame(kFrame);
        world.loadSceneNow(Splash::kMainMenuScene);
        world.runFrame(kFrame);
        benchmark::DoNotOptimize(MainMenuScript::MenuScores);
    }
}
BENCHMARK(BM_StartToFirstMenuFrame)->Unit(benchmark::kMillisecond);

void BM_MainMenuFrame(benchmark::State& state) {
    dataFolder();
    Communicator::DestroyInstance();
    World world;
    registerGame(world);
    world.loadSceneNow(0);
    world.loadSceneNow(1);
    for (int k = 0; k < 60; ++k)
        world.runFrame(kFrame);
    for (auto _ : state)
        world.runFrame(kFrame);
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

// The same as a player meets it: a whole `lapline` process that plays until the menu's first
// frame and stops. Its 120 splash frames run headless at CPU speed and are counted in.
void BM_ProcessToFirstMenuFrame(benchmark::State& state) {
    const auto& dir = dataFolder();
    // build/bench/frontend_bench -> build/src/app/lapline
    const auto exe = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() /
                     "src/app/lapline";
    const auto script = dir / "menu.lps";
    std::ofstream(script) << "waitfor MainMenuPoints 3\n";
    for (auto _ : state) {
        const pid_t pid = fork();
        if (pid == 0) {
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            execl(exe.c_str(), exe.c_str(), "--data-dir", dir.c_str(), "play", "--headless",
                  "--script", script.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("lapline play failed");
    }
}
BENCHMARK(BM_ProcessToFirstMenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace lapline

BENCHMARK_MAIN();
