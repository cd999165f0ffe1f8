#include <emscripten.h>

#include <memory>

#include "engine/core/MainLoop.h"

namespace lapline::main_loop {

namespace {

struct Loop {
    std::function<bool()> frame;
    std::function<void()> done;
};

std::unique_ptr<Loop>& current() {
    static std::unique_ptr<Loop> loop;
    return loop;
}

void step() {
    Loop& loop = *current();
    if (loop.frame())
        return;
    emscripten_cancel_main_loop();
    // The loop's state goes after this call, not during it.
    auto ending = std::move(current());
    if (ending->done)
        ending->done();
}

}  // namespace

// The browser's animation frame paces every frame: nothing is slept.
void run(std::function<bool()> frame, std::function<void()> done, Pacing) {
    current() = std::make_unique<Loop>(Loop{std::move(frame), std::move(done)});
    // 0 frames a second: one frame per animation frame. The caller returns and main with it;
    // the runtime stays for the loop.
    emscripten_set_main_loop(step, 0, false);
}

}  // namespace lapline::main_loop
