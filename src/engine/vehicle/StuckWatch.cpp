#include "engine/vehicle/StuckWatch.h"

namespace lapline {

const char* toString(StuckReason reason) {
    switch (reason) {
        case StuckReason::Flipped:
            return "flipped";
        case StuckReason::Stuck:
            return "stuck";
        case StuckReason::Fell:
            return "fell off";
    }
    return "";
}

std::optional<StuckReason> StuckWatch::step(float seconds, const StuckLimits& limits, float upY,
                                            float height, float speedKmh, bool tryingToDrive) {
    if (height < limits.minHeight) {
        reset();
        return StuckReason::Fell;
    }
    flipped_ = upY < 0.35f ? flipped_ + seconds : 0;
    stuck_ = tryingToDrive && speedKmh < limits.stuckSpeedKmh ? stuck_ + seconds : 0;
    if (flipped_ >= limits.flippedSeconds) {
        reset();
        return StuckReason::Flipped;
    }
    if (stuck_ >= limits.stuckSeconds) {
        reset();
        return StuckReason::Stuck;
    }
    return std::nullopt;
}

}  // namespace lapline
