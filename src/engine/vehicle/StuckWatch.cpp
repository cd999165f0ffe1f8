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
                                            Vec3 position, bool tryingToDrive) {
    if (position.y < limits.minHeight) {
        reset();
        return StuckReason::Fell;
    }
    flipped_ = upY < 0.35f ? flipped_ + seconds : 0;
    // Rocking to and fro in one place is no way out: what counts is distance made.
    if (!tryingToDrive || (anchored_ && distance(position, anchor_) > limits.stuckDistance)) {
        stuck_ = 0;
        anchored_ = false;
    }
    if (tryingToDrive) {
        if (!anchored_) {
            anchor_ = position;
            anchored_ = true;
        }
        stuck_ += seconds;
    }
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
