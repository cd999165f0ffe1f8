#include "app/GameWindow.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "app/LevelWorld.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WindowContext.h"
#include "engine/ui/UiDrawing.h"
#include "race/Communicator.h"

namespace lapline::app {

namespace {

// Until the SDL input source is in: the window's events read once a frame for its close
// button, the input frame sized to the window.
class WindowEvents final : public InputSource {
public:
    explicit WindowEvents(WindowContext& window) : window_(window) {}
    bool quit = false;
    void fill(InputFrame& frame) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT)
                quit = true;
        }
        const PixelSize size = window_.size();
        frame.screenWidth = size.width;
        frame.screenHeight = size.height;
    }

private:
    WindowContext& window_;
};

}  // namespace

int runWindow(const PlayOptions& options) {
    LevelSet levels;
    std::string error;
    if (!loadLevels(options.level, levels, &error)) {
        std::fprintf(stderr, "lapline play: %s\n", error.c_str());
        return 1;
    }
    auto window = WindowContext::open({"Lapline", options.size, options.fullscreen}, &error);
    if (!window) {
        std::fprintf(stderr,
                     "lapline: cannot open a window (%s); without a display, `lapline race "
                     "--level N` runs a race headless and `lapline shot --level N --out "
                     "race.png` draws one\n",
                     error.c_str());
        return 1;
    }
    WindowContext& screen = *window;
    const bool vsync = screen.syncsToDisplay();
    Communicator::DestroyInstance();
    World world;
    auto& renderer = world.addSystem<RenderSystem>(std::move(window));
    addUiLayer(renderer);
    log::info("Drawing in a " + renderer.context().describe());
    auto events = std::make_shared<WindowEvents>(screen);
    startLevel(world, levels, options.level, events, {});

    using Clock = std::chrono::steady_clock;
    constexpr auto kFrameBudget = std::chrono::microseconds(16667);
    auto last = Clock::now();
    while (!world.quitRequested()) {
        const auto now = Clock::now();
        // A stall (a capture, a dragged window) counts as one long frame at most.
        const float dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
        last = now;
        world.runFrame(dt);
        if (events->quit)
            world.quit();
        if (!vsync) {
            const auto next = now + kFrameBudget;
            if (Clock::now() < next)
                std::this_thread::sleep_until(next);
        }
    }
    Communicator::DestroyInstance();
    return 0;
}

}  // namespace lapline::app
