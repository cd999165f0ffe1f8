#pragma once

#include <chrono>
#include <functional>

namespace lapline::main_loop {

struct Pacing {
    using Clock = std::chrono::steady_clock;
    // Called after each frame: when the next should start. On the desktop the loop sleeps
    // until then; a web page's frames follow the browser's animation frames instead. Unset:
    // at once.
    std::function<Clock::time_point()> nextFrameAt;
    // Whether the next frame can run now. A desktop frame may wait inside for outside work
    // (which goes on meanwhile), so this is not asked there; in a web page the browser delivers
    // that work only between the page's turns, so the turn ends until it is. Unset: always.
    std::function<bool()> ready;
    // A web page runs frames back to back for this long in each animation frame (0: one
    // frame each), as a headless run does that goes as fast as frames go.
    std::chrono::milliseconds turn{0};
};

// Runs `frame` until it returns false, then `done`. On the desktop this returns after `done`.
// In a web page it returns at once: the browser's animation frames call `frame`, and whatever
// the two hold must outlive the caller.
void run(std::function<bool()> frame, std::function<void()> done, Pacing pacing = {});

}  // namespace lapline::main_loop
