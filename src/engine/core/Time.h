#pragma once

#include <cstdint>

namespace lapline {

// Clock readings for the current frame, in seconds.
struct Time {
    static constexpr float kPhysicsStep = 0.02f;  // of scaled time

    float gameTime = 0;           // scaled time since start
    float frameTime = 0;          // this frame, scaled
    float unscaledFrameTime = 0;  // this frame, wall-clock
    float realTime = 0;           // unscaled time since start
    float timeScale = 1;
    float timeSinceLevelLoad = 0;  // scaled time since the current scene was loaded
    int64_t frameCount = 0;
};

}  // namespace lapline
