#include "app/GameWindow.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "app/LevelWorld.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/SdlInput.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WindowContext.h"
#include "engine/ui/UiDrawing.h"
#include "race/Communicator.h"

namespace lapline::app {

namespace {

// How far the player's car has come from where it stood when the race was set up: the
// window's smoke test reads it from the last line.
class DriveReport {
public:
    explicit DriveReport(World& world) : world_(world) {}
    void frame() {
        if (!car_)
            car_ = world_.findWithTag("Player");
        if (!car_)
            return;
        const Vec3 at = car_->transform().position();
        if (!started_) {
            start_ = at;
            started_ = true;
        }
        farthest_ = std::max(farthest_, distance(at, start_));
    }
    float farthest() const { return farthest_; }

private:
    World& world_;
    Ref<SceneObject> car_;
    Vec3 start_;
    bool started_ = false;
    float farthest_ = 0;
};

// The shader compiler and the scene's loading free much of what they take; with fixed
// thresholds glibc hands large and freed blocks back instead of keeping them for later,
// so the game's resident memory is what it holds.
void returnFreedMemory() {
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    mallopt(M_TOP_PAD, 0);
}

}  // namespace

int runWindow(const PlayOptions& options) {
    returnFreedMemory();
    LevelSet levels;
    std::string error;
    if (!loadLevels(options.level, levels, &error)) {
        std::fprintf(stderr, "lapline play: %s\n", error.c_str());
        return 1;
    }
    auto window = WindowContext::open({"Lapline", options.size, options.fullscreen}, &error);
    if (!window) {
        std::fprintf(stderr,
                     "lapline: cannot open a window, %s; `lapline race --level N` runs a race "
                     "headless and `lapline shot --level N --out race.png` draws one\n",
                     error.c_str());
        return 1;
    }
    WindowContext& screen = *window;
    const bool vsync = screen.syncsToDisplay();
    Communicator::DestroyInstance();
    World world;
    world.setOutsideClock(OutsideClock::Wall);  // a player's frames follow the wall clock
    auto& renderer = world.addSystem<RenderSystem>(std::move(window));
    addUiLayer(renderer);
    log::info("Drawing in a " + renderer.context().describe());
    world.addSystem<AudioSystem>();
    // What was changed since the last save (the level progress of a race just finished, a
    // video's reward) is not lost with the window.
    world.addSystem<SaveSettingsOnQuit>();
    auto input = std::make_shared<SdlInput>(screen.window());
    if (options.level > 0)
        startLevel(world, levels, options.level, input, {});
    else
        startScene(world, levels, 0, input, {});
    DriveReport report(world);

    using Clock = std::chrono::steady_clock;
    constexpr auto kFrameBudget = std::chrono::microseconds(16667);
    const auto started = Clock::now();
    auto last = started;
    long frames = 0;
    while (!world.quitRequested()) {
        const auto now = Clock::now();
        // A stall (a capture, a dragged window) counts as one long frame at most.
        const float dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
        last = now;
        // Nobody sees a hidden window: the game goes on undrawn, at a frame's pace.
        const bool hidden = input->windowHidden();
        renderer.setEnabled(!hidden);
        world.runFrame(dt);
        ++frames;
        report.frame();
        if (input->quitRequested())
            world.quit();
        if (!vsync || hidden) {
            const auto next = now + kFrameBudget;
            if (Clock::now() < next)
                std::this_thread::sleep_until(next);
        }
    }
    char line[160];
    std::snprintf(line, sizeof line,
                  "lapline play: %ld frames in %.1f s; the player's car drove %.1f m", frames,
                  std::chrono::duration<float>(Clock::now() - started).count(), report.farthest());
    log::info(line);
    Communicator::DestroyInstance();
    return 0;
}

}  // namespace lapline::app
