#include "app/GameWindow.h"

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
#include "engine/render/RenderSystem.h"
#include "engine/render/WindowContext.h"
#include "engine/ui/UiDrawing.h"
#include "race/Communicator.h"

namespace lapline::app {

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
                     "lapline: cannot open a window, %s; `lapline race --level N` runs a race "
                     "headless and `lapline shot --level N --out race.png` draws one\n",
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
    world.addSystem<AudioSystem>();
    auto input = std::make_shared<SdlInput>(screen.window());
    startLevel(world, levels, options.level, input, {});

    using Clock = std::chrono::steady_clock;
    constexpr auto kFrameBudget = std::chrono::microseconds(16667);
    auto last = Clock::now();
    while (!world.quitRequested()) {
        const auto now = Clock::now();
        // A stall (a capture, a dragged window) counts as one long frame at most.
        const float dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
        last = now;
        // Nobody sees a hidden window: the game goes on undrawn, at a frame's pace.
        const bool hidden = input->windowHidden();
        renderer.setEnabled(!hidden);
        world.runFrame(dt);
        if (input->quitRequested())
            world.quit();
        if (!vsync || hidden) {
            const auto next = now + kFrameBudget;
            if (Clock::now() < next)
                std::this_thread::sleep_until(next);
        }
    }
    Communicator::DestroyInstance();
    return 0;
}

}  // namespace lapline::app
