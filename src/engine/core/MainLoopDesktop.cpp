#include <chrono>
#include <thread>

#include "engine/core/MainLoop.h"

namespace lapline::main_loop {

void run(std::function<bool()> frame, std::function<void()> done, Pacing pacing) {
    using Clock = std::chrono::steady_clock;
    constexpr auto kFrameBudget = std::chrono::microseconds(16667);
    for (;;) {
        const auto started = Clock::now();
        if (!frame())
            break;
        if (!pacing.displayPaces || !pacing.displayPaces())
            std::this_thread::sleep_until(started + kFrameBudget);
    }
    if (done)
        done();
}

}  // namespace lapline::main_loop
