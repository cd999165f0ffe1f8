#include <emscripten.h>

#include <memory>

#include "engine/core/MainLoop.h"

namespace lapline::main_loop {

namespace {

struct Loop {
    std::function<bool()> frame;
    std::function<void()> done;
    Pacing pacing;
};

std::unique_ptr<Loop>& current() {
    static std::unique_ptr<Loop> loop;
    return loop;
}

void end() {
    emscripten_cancel_main_loop();
    // The loop's state goes after this call, not during it.
    auto ending = std::move(current());
    if (ending->done)
        ending->done();
}

// One animation frame: frames until the turn is over or the next is not ready.
void step() {
    Loop& loop = *current();
    const auto until = Pacing::Clock::now() + loop.pacing.turn;
    do {
        if (loop.pacing.ready && !loop.pacing.ready())
            return;
        if (!loop.frame())
            return end();
    } while (Pacing::Clock::now() < until);
}

}  // namespace

void run(std::function<bool()> frame, std::function<void()> done, Pacing pacing) {
    current() = std::make_unique<Loop>(Loop{std::move(frame), std::move(done), std::move(pacing)});
    // 0 frames a second: one turn per animation frame. The caller returns and main with it;
    // the runtime stays for the loop.
    emscripten_set_main_loop(step, 0, false);
}

}  // namespace lapline::main_loop
