#pragma once

#include <functional>

namespace lapline::main_loop {

// How a frame is paced when the display does not pace it: a frame's budget, slept off.
struct Pacing {
    // Whether presenting a frame waits for the display's refresh (then nothing is slept).
    std::function<bool()> displayPaces;
};

// Runs `frame` once a frame until it returns false, then `done`. On the desktop this returns
// after `done`. In a web page it returns at once: the browser's animation frames call
// `frame`, and whatever the two hold must outlive the caller.
void run(std::function<bool()> frame, std::function<void()> done, Pacing pacing);

}  // namespace lapline::main_loop
