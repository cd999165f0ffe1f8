#include "race/RecoveryRule.h"

#include <algorithm>
#include <cmath>

namespace lapline {

namespace {

constexpr float kMargin = 0.25f;

}  // namespace

std::optional<RecoveryPlacement> recoveryPlacement(const PathLine& path, int lastTarget,
                                                   const PutBackCar& car,
                                                   const std::optional<FinishLineZone>& line) {
    if (path.nodeCount() < 2)
        return std::nullopt;
    // The car is on a segment round the last node it reached: it reaches a node up to 60 m
    // early, so up to two segments before it, and it is at most one segment past it. The
    // likeliest come first, in case two parts of the path lie equally close.
    const int k = lastTarget;
    const float here = path.locate(car.position, {k - 1, k, k - 2, k + 1, k - 3});
    float there = here - kPutBackStep;
    if (line) {
        const float lineAt = path.locate(line->center);
        const float d = path.ahead(lineAt, here);  // > 0: past the line
        // An aligned car overlaps the trigger within `touch` of the line, and is clear of it
        // beyond `clear` whatever its angle.
        const float touch = line->halfDepth + car.halfLength - kMargin;
        const float clear = line->halfDepth + std::hypot(car.halfLength, car.halfWidth) + kMargin;
        float put = d - kPutBackStep;
        if (car.touchingLine)
            put = std::clamp(put, d < 0 ? -touch : 0.0f, touch);
        else if (d < 0)
            put = std::min(put, -clear);
        else
            put = std::max(put, clear);
        there = lineAt + put;
    }
    return RecoveryPlacement{path.pointAt(there), path.directionAt(there)};
}

}  // namespace lapline
