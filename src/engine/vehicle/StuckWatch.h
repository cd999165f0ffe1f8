#pragma once

#include <optional>

#include "engine/math/Vec.h"

namespace lapline {

enum class StuckReason {
    Flipped,  // lying on its side or roof
    Stuck,    // trying to drive but getting nowhere
    Fell,     // below the lowest height a track reaches
};

const char* toString(StuckReason reason);

struct StuckLimits {
    float flippedSeconds = 2.0f;  // tilted more than about 70 degrees this long
    // This long with throttle (either way) without getting stuckDistance from where it was.
    float stuckSeconds = 4.0f;
    float stuckDistance = 2.0f;
    float minHeight = -50.0f;
    // A car driven by the AI that sits this long with throttle but slower than
    // backOffBelowKmh backs out for backOffFor seconds, wheels turned the other way, before
    // the stuck rule would put it back.
    float backOffAfter = 0.6f;
    float backOffBelowKmh = 3.0f;
    float backOffFor = 1.5f;
};

// Decides, one physics step at a time, when a car cannot go on by itself.
class StuckWatch {
public:
    // upY: the car's up vector's vertical part; tryingToDrive: it may drive and has throttle.
    std::optional<StuckReason> step(float seconds, const StuckLimits& limits, float upY,
                                    Vec3 position, bool tryingToDrive);
    void reset() {
        flipped_ = stuck_ = 0;
        anchored_ = false;
    }

private:
    float flipped_ = 0;
    float stuck_ = 0;
    Vec3 anchor_;  // where the car was when it started trying to get away
    bool anchored_ = false;
};

}  // namespace lapline
