// links: lapline_autopilot lapline_scenes lapline_engine_ui
// Drawing figures, off-screen on Mesa's software rasteriser with two threads (LP_NUM_THREADS
// is set to 2 unless the environment sets it): race frames of every shipped level at
// 1280x720 with the whole field and the race screen (its minimap too), frames with the end
// menu's results table up, the renderer's own CPU time, memory, and a 6x capture of 1280x720.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "autopilot/Autopilot.h"
#include "engine/core/World.h"
#include "engine/files/Folders.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiDrawing.h"
#include "race/Communicator.h"
#include "scenes/LevelScene.h"
#include "scenes/ScenePhysics.h"

namespace lapline {
namespace {

using Clock = std::chrono::steady_clock;
bool g_ui = true;

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

// CPU time of every thread of the process (the rasteriser's included), milliseconds.
double cpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3);
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

struct RaceWorld {
    World world;
    RenderSystem* renderer = nullptr;
    int cars = 0;

    RaceWorld(const LevelSet& levels, int level, PixelSize size) {
        Communicator::DestroyInstance();
        std::string error;
        auto context = OffscreenContext::create(size, &error);
        if (!context) {
            std::fprintf(stderr, "render_bench: %s\n", error.c_str());
            std::exit(1);
        }
        renderer = &world.addSystem<RenderSystem>(std::move(context));
        if (g_ui)
            addUiLayer(*renderer);
        auto& input = world.addSystem<Input>();
        input.setSource(std::make_shared<Autopilot>(world, 0));
        scene_physics::ensurePhysics(world);
        registerScenes(world, levels, RaceSetup{});
        world.loadSceneNow(0);
        world.loadSceneNow(level + 1);
        cars = 1 + static_cast<int>(levels.at(level).opponents.size());
    }
    ~RaceWorld() { Communicator::DestroyInstance(); }
};

PixelSize g_size{1280, 720};

void raceFrames(const LevelSet& levels, int level) {
    RaceWorld race(levels, level, g_size);
    // The field is under way and spread out before the frames are timed.
    race.renderer->setEnabled(false);
    for (int k = 0; k < 60 * 12; ++k)
        race.world.runFrame(1.0f / 60);
    race.renderer->setEnabled(true);
    // Frames as the game runs them: each frame is handed to GL while the one before it is
    // still being drawn, so a frame's time is the time from one to the next.
    std::vector<double> frame, prepare, submit;
    int calls = 0, triangles = 0;
    const double cpuBefore = cpuMs();
    for (int k = 0; k < 600; ++k) {
        const auto start = Clock::now();
        race.world.runFrame(1.0f / 60);
        const auto end = Clock::now();
        const FrameStats& s = race.renderer->stats();
        frame.push_back(ms(end - start));
        prepare.push_back(s.prepareMs);
        submit.push_back(s.submitMs);
        calls = std::max(calls, s.drawCalls);
        triangles = std::max(triangles, s.triangles);
    }
    const double cpuPerFrame = (cpuMs() - cpuBefore) / 600;
    // From the start of a frame until GL has drawn all of it.
    std::vector<double> latency;
    for (int k = 0; k < 120; ++k) {
        const auto start = Clock::now();
        race.world.runFrame(1.0f / 60);
        race.renderer->finish();
        latency.push_back(ms(Clock::now() - start));
    }
    // The same frames' simulation alone, to tell drawing from the rest of the frame.
    race.renderer->setEnabled(false);
    std::vector<double> simulation;
    for (int k = 0; k < 600; ++k) {
        const auto start = Clock::now();
        race.world.runFrame(1.0f / 60);
        simulation.push_back(ms(Clock::now() - start));
    }
    const double median = percentile(frame, 0.5);
    std::printf(
        "level %d, %d cars, %dx%d: frame median %.2f ms (%.0f fps), p99 %.2f ms; of which "
        "simulation median %.2f ms; renderer CPU (gather, cull, batch) median %.3f ms, p99 %.3f "
        "ms; GL submission median %.2f ms; CPU of all threads %.2f ms a frame; a frame drawn to "
        "its end %.2f ms (median); at most %d draw calls, %d triangles\n",
        level, race.cars, g_size.width, g_size.height, median, 1000.0 / median,
        percentile(frame, 0.99), percentile(simulation, 0.5), percentile(prepare, 0.5),
        percentile(prepare, 0.99), percentile(submit, 0.5), cpuPerFrame, percentile(latency, 0.5),
        calls, triangles);
    std::printf("  memory: %.0f MB resident after the frames\n", residentMegabytes());
}

// Frames with the end menu up over the race going on behind it, its results table full.
void endMenuFrames(const LevelSet& levels) {
    RaceWorld race(levels, 1, g_size);
    race.renderer->setEnabled(false);
    const SceneObject* menu = race.world.find("EndMenu");
    for (int k = 0; k < 60 * 400 && !(menu && menu->activeSelf()); ++k) {
        race.world.runFrame(1.0f / 60);
        menu = race.world.find("EndMenu");
    }
    if (!menu || !menu->activeSelf()) {
        std::fprintf(stderr, "render_bench: level 1 did not finish\n");
        std::exit(1);
    }
    race.renderer->setEnabled(true);
    std::vector<double> frame;
    for (int k = 0; k < 600; ++k) {
        const auto start = Clock::now();
        race.world.runFrame(1.0f / 60);
        frame.push_back(ms(Clock::now() - start));
    }
    const double median = percentile(frame, 0.5);
    std::printf(
        "end menu of level 1 (its results table up), %dx%d: frame median %.2f ms (%.0f fps), "
        "p99 %.2f ms; %d draw calls\n",
        g_size.width, g_size.height, median, 1000.0 / median, percentile(frame, 0.99),
        race.renderer->stats().drawCalls);
}

void capture(const LevelSet& levels) {
    RaceWorld race(levels, 1, {1280, 720});
    for (int k = 0; k < 60 * 8; ++k)
        race.world.runFrame(1.0f / 60);
    const Camera* camera = race.world.find("Main Camera")->getComponent<Camera>();
    const auto file = std::filesystem::temp_directory_path() /
                      ("render_bench_" + std::to_string(::getpid()) + ".png");
    const double before = peakMegabytes();
    const auto start = Clock::now();
    const std::string error = race.renderer->capturePng(race.world, *camera, {7680, 4320}, file);
    const double seconds = ms(Clock::now() - start) / 1000;
    if (!error.empty()) {
        std::fprintf(stderr, "render_bench: capture failed: %s\n", error.c_str());
        std::exit(1);
    }
    std::printf(
        "6x capture of 1280x720 (7680x4320 PNG, %.1f MB): %.2f s; peak memory %.0f MB before, %.0f "
        "MB after\n",
        static_cast<double>(std::filesystem::file_size(file)) / 1e6, seconds, before,
        peakMegabytes());
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace lapline

int main(int argc, char** argv) {
    using namespace lapline;
    setenv("LP_NUM_THREADS", "2", 0);
    const auto data = std::filesystem::temp_directory_path() /
                      ("render_bench_data_" + std::to_string(::getpid()));
    folders::setPersistentData(data);
    std::printf("LP_NUM_THREADS=%s\n", std::getenv("LP_NUM_THREADS"));
    // render_bench [WIDTHxHEIGHT] [--no-ui] [--level N]: another size, the 3D pass alone, one
    // level's frames only (no capture then).
    int only = 0;
    for (int k = 1; k < argc; ++k) {
        if (std::string(argv[k]) == "--no-ui")
            g_ui = false;
        else if (std::string(argv[k]) == "--level" && k + 1 < argc)
            only = std::atoi(argv[++k]);
        else
            std::sscanf(argv[k], "%dx%d", &g_size.width, &g_size.height);
    }
    const LevelSet levels = loadShippedLevels();
    for (const auto& [number, level] : levels) {
        if (only == 0 || number == only)
            raceFrames(levels, number);
    }
    if (only == 0 && g_ui)
        endMenuFrames(levels);
    std::printf("peak memory of the frames: %.0f MB\n", peakMegabytes());
    if (only == 0)
        capture(levels);
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    return 0;
}
