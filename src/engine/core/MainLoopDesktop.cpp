#include <thread>

#include "engine/core/MainLoop.h"

namespace lapline::main_loop {

void run(std::function<bool()> frame, std::function<void()> done, Pacing pacing) {
    while (frame()) {
        if (!pacing.nextFrameAt)
            continue;
        const auto next = pacing.nextFrameAt();
        if (next > Pacing::Clock::now())
            std::this_thread::sleep_until(next);
    }
    if (done)
        done();
}

}  // namespace lapline::main_loop
