#pragma once

#include "engine/render/GraphicsContext.h"

namespace lapline::app {

struct PlayOptions {
    int level = 0;  // 0: the start scene, as a player's launch
    bool fullscreen = false;
    PixelSize size{1280, 720};
    bool autopilot = false;  // the autopilot drives the player's car (demos, benchmarks)
    // Frames a second when the display does not set the pace (0: as many as it draws).
    int framesPerSecond = kDefaultFramesPerSecond;
    static constexpr int kDefaultFramesPerSecond = 60;
};

// Opens the game in a window and runs it until the player closes it. Without a display it
// says so in one line (pointing at the headless commands) and returns 1.
int runWindow(const PlayOptions& options);

}  // namespace lapline::app
