#include "app/GameWindow.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/FreedMemory.h"
#include "app/LevelWorld.h"
#include "app/PageProbe.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/World.h"
#include "engine/input/SdlInput.h"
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

// What the window's frames hold; it lives as long as the loop, which in a web page is longer
// than runWindow.
struct WindowRun {
    LevelSet levels;
    WindowContext* screen = nullptr;
    std::unique_ptr<World> world;
    RenderSystem* renderer = nullptr;
    std::shared_ptr<SdlInput> input;
    std::unique_ptr<DriveReport> report;
    std::chrono::steady_clock::time_point started, last;
    long frames = 0;
};

}  // namespace

int runWindow(const PlayOptions& options) {
    returnFreedMemory();
    auto run = std::make_shared<WindowRun>();
    std::string error;
    if (!loadLevels(options.level, run->levels, &error)) {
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
    run->screen = window.get();
    Communicator::DestroyInstance();
    run->world = std::make_unique<World>();
    World& world = *run->world;
    run->renderer = &world.addSystem<RenderSystem>(std::move(window));
    addUiLayer(*run->renderer);
    log::info("Drawing in a " + run->renderer->context().describe());
    world.addSystem<AudioSystem>();
    run->input = std::make_shared<SdlInput>(run->screen->window());
    if (options.level > 0)
        startLevel(world, run->levels, options.level, run->input, {});
    else
        startScene(world, run->levels, 0, run->input, {});
    run->report = std::make_unique<DriveReport>(world);

    using Clock = std::chrono::steady_clock;
    run->started = run->last = Clock::now();
    auto frame = [run] {
        World& w = *run->world;
        if (w.quitRequested())
            return false;
        const auto now = Clock::now();
        // A stall (a capture, a dragged window) counts as one long frame at most.
        const float dt = std::min(std::chrono::duration<float>(now - run->last).count(), 0.1f);
        run->last = now;
        // Nobody sees a hidden window: the game goes on undrawn, at a frame's pace.
        run->renderer->setEnabled(!run->input->windowHidden());
        w.runFrame(dt);
        ++run->frames;
        page_probe::frameRan(w);
        run->report->frame();
        if (run->input->quitRequested())
            w.quit();
        return true;
    };
    auto done = [run] {
        char line[160];
        std::snprintf(
            line, sizeof line, "lapline play: %ld frames in %.1f s; the player's car drove %.1f m",
            run->frames, std::chrono::duration<float>(Clock::now() - run->started).count(),
            run->report->farthest());
        log::info(line);
        run->report.reset();
        page_probe::ended();
        run->world.reset();
        Communicator::DestroyInstance();
    };
    const bool vsync = run->screen->syncsToDisplay();
    main_loop::run(frame, done, {[vsync, run] { return vsync && !run->input->windowHidden(); }});
    return 0;
}

}  // namespace lapline::app
