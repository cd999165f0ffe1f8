#include "app/GameWindow.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "app/FrameTimes.h"
#include "app/LevelWorld.h"
#include "autopilot/Autopilot.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/FramePacer.h"
#include "engine/core/Log.h"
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
        pilot_->fill(frame);
    }

private:
    std::shared_ptr<SdlInput> window_;
    std::shared_ptr<Autopilot> pilot_;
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
    FramePacer pacer(options.framesPerSecond, screen.refreshRate(), screen.syncsToDisplay());
    // Someone is there: links go to the browser and full-screen ads wait for their close.
    device::setHeadless(false);
    Communicator::DestroyInstance();
    World world;
    world.setOutsideClock(OutsideClock::Wall);  // a player's frames follow the wall clock
    auto& renderer = world.addSystem<RenderSystem>(std::move(window));
    // A menu that stands still is not drawn again and again.
    renderer.setSkipUnchangedFrames(true);
    addUiLayer(renderer);
    log::info("Drawing in a " + renderer.context().describe());
    world.addSystem<AudioSystem>();
    // What was changed since the last save (the level progress of a race just finished, a
    // video's reward) is not lost with the window.
    world.addSystem<SaveSettingsOnQuit>();
    auto input = std::make_shared<SdlInput>(screen.window());
    std::shared_ptr<InputSource> source = input;
    if (options.autopilot) {
        source = std::make_shared<PilotedInput>(
            input, std::make_shared<Autopilot>(world, prefs::getInt("ControlSettings", 0)));
    }
    if (options.level > 0)
        startLevel(world, levels, options.level, source, {});
    else
        startScene(world, levels, 0, source, {});
    DriveReport report(world);

    using Clock = FramePacer::Clock;
    const auto started = Clock::now();
    auto last = started;
    FrameTimes times;
    long drawn = 0;
    while (!world.quitRequested()) {
        const auto now = Clock::now();
        // A stall (a capture, a dragged window) counts as one long frame at most.
        const float dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
        if (now != started)
            times.add(std::chrono::duration<double>(now - last).count());
        last = now;
        // Nobody sees a hidden window: the game goes on undrawn, at a frame's pace.
        renderer.setEnabled(!input->windowHidden());
        if (input->takeExposed())
            renderer.redraw();
        world.runFrame(dt);
        report.frame();
        if (input->quitRequested())
            world.quit();
        drawn += renderer.presented() ? 1 : 0;
        const auto next = pacer.nextFrame(now, Clock::now(), renderer.presented());
        if (next > Clock::now())
            std::this_thread::sleep_until(next);
    }
    if (pacer.selfPaced())
        log::info("The display did not set the pace; frames came at most " +
                  std::to_string(options.framesPerSecond) + " a second");
    char line[240];
    std::snprintf(line, sizeof line,
                  "lapline play: %zu frames in %.1f s (%s), %ld drawn; the player's car drove "
                  "%.1f m",
                  times.count() + 1, std::chrono::duration<float>(Clock::now() - started).count(),
                  times.summary().c_str(), drawn, report.farthest());
    log::info(line);
    Communicator::DestroyInstance();
    return 0;
}

}  // namespace lapline::app
