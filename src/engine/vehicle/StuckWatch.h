#pragma once

#include <optional>

namespace lapline {

enum class StuckReason {
    Flipped,  // lying on its side or roof
    Stuck,    // trying to drive but not moving
    Fell,     // below the lowest height a track reaches
};

const char* toString(StuckReason reason);

struct StuckLimits {
    float flippedSeconds = 2.0f;  // tilted more than about 70 degrees this long
    float stuckSeconds = 3.0f;    // this long with throttle but slower than stuckSpeedKmh
    float stuckSpeedKmh = 3.0f;
    float minHeight = -50.0f;
};

// Decides, one physics step at a time, when a car cannot go on by itself.
class StuckWatch {
public:
    // upY: the car's up vector's vertical part; tryingToDrive: it may drive and has throttle.
    std::optional<StuckReason> step(float seconds, const StuckLimits& limits, float upY,
                                    float height, float speedKmh, bool tryingToDrive);
    void reset() { flipped_ = stuck_ = 0; }

private:
    float flipped_ = 0;
    float stuck_ = 0;
};

}  // namespace lapline
