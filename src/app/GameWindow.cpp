#include "app/GameWindow.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/FrameTimes.h"
#include "app/FreedMemory.h"
#include "app/LevelWorld.h"
#include "app/PageProbe.h"
#include "autopilot/Autopilot.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/FramePacer.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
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

// The window's events, with the autopilot's hands on the controls.
class PilotedInput final : public InputSource {
public:
    PilotedInput(std::shared_ptr<SdlInput> window, std::shared_ptr<Autopilot> pilot)
        : window_(std::move(window)), pilot_(std::move(pilot)) {}
    void fill(InputFrame& frame) override {
        window_->fill(frame);
        pilot_->fillOver(frame);
    }

private:
    std::shared_ptr<SdlInput> window_;
    std::shared_ptr<Autopilot> pilot_;
};

// What the window's frames hold; it lives as long as the loop, which in a web page is longer
// than runWindow.
struct WindowRun {
    explicit WindowRun(const PlayOptions& options) : framesPerSecond(options.framesPerSecond) {}
    double framesPerSecond;
    LevelSet levels;
    WindowContext* screen = nullptr;
    std::unique_ptr<FramePacer> pacer;
    std::unique_ptr<World> world;
    RenderSystem* renderer = nullptr;
    std::shared_ptr<SdlInput> input;
    std::unique_ptr<DriveReport> report;
    FramePacer::Clock::time_point started, last;
    FrameTimes times;
    long drawn = 0;
};

}  // namespace

int runWindow(const PlayOptions& options) {
    returnFreedMemory();
    auto run = std::make_shared<WindowRun>(options);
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
    run->pacer = std::make_unique<FramePacer>(options.framesPerSecond, window->refreshRate(),
                                              window->syncsToDisplay());
    // Someone is there: links go to the browser and full-screen ads wait for their close.
    device::setHeadless(false);
    Communicator::DestroyInstance();
    run->world = std::make_unique<World>();
    World& world = *run->world;
    world.setOutsideClock(OutsideClock::Wall);  // a player's frames follow the wall clock
    run->renderer = &world.addSystem<RenderSystem>(std::move(window));
    // A menu that stands still is not drawn again and again.
    run->renderer->setSkipUnchangedFrames(true);
    addUiLayer(*run->renderer);
    log::info("Drawing in a " + run->renderer->context().describe());
    world.addSystem<AudioSystem>();
    // What was changed since the last save (the level progress of a race just finished, a
    // video's reward) is not lost with the window.
    world.addSystem<SaveSettingsOnQuit>();
    run->input = std::make_shared<SdlInput>(run->screen->window());
    std::shared_ptr<InputSource> source = run->input;
    if (options.autopilot) {
        source = std::make_shared<PilotedInput>(
            run->input, std::make_shared<Autopilot>(world, prefs::getInt("ControlSettings", 0)));
    }
    if (options.level > 0)
        startLevel(world, run->levels, options.level, source, {});
    else
        startScene(world, run->levels, 0, source, {});
    run->report = std::make_unique<DriveReport>(world);

    using Clock = FramePacer::Clock;
    run->started = run->last = Clock::now();
    auto frame = [run] {
        World& w = *run->world;
        if (w.quitRequested())
            return false;
        const auto now = Clock::now();
        // A stall (a capture, a dragged window) counts as one long frame at most.
        const float dt = std::min(std::chrono::duration<float>(now - run->last).count(), 0.1f);
        if (now != run->started)
            run->times.add(std::chrono::duration<double>(now - run->last).count());
        run->last = now;
        // Nobody sees a hidden window: the game goes on undrawn, at a frame's pace.
        run->renderer->setEnabled(!run->input->windowHidden());
        if (run->input->takeExposed())
            run->renderer->redraw();
        w.runFrame(dt);
        page_probe::frameRan(w);
        run->report->frame();
        if (run->input->quitRequested())
            w.quit();
        run->drawn += run->renderer->presented() ? 1 : 0;
        return true;
    };
    auto nextFrame = [run] {
        return run->pacer->nextFrame(run->last, Clock::now(), run->renderer->presented());
    };
    auto done = [run] {
        if (run->pacer->selfPaced())
            log::info("The display did not set the pace; frames came at most " +
                      std::to_string(run->framesPerSecond) + " a second");
        char line[240];
        std::snprintf(line, sizeof line,
                      "lapline play: %zu frames in %.1f s (%s), %ld drawn; the player's car "
                      "drove %.1f m",
                      run->times.count() + 1,
                      std::chrono::duration<float>(Clock::now() - run->started).count(),
                      run->times.summary().c_str(), run->drawn, run->report->farthest());
        log::info(line);
        run->report.reset();
        page_probe::ended();
        run->world.reset();
        Communicator::DestroyInstance();
    };
    main_loop::Pacing pacing;
    pacing.nextFrameAt = nextFrame;
    main_loop::run(frame, done, std::move(pacing));
    return 0;
}

}  // namespace lapline::app
