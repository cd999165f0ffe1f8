#pragma once

#include <optional>

#include "engine/math/Vec.h"
#include "race/PathLine.h"

namespace lapline {

// Where a car that fell off, flipped or got stuck is put back: on the path, facing along it.
struct RecoveryPlacement {
    Vec3 position;
    Vec3 facing;  // level, unit length
};

// The finish trigger as a put-back must respect it.
struct FinishLineZone {
    Vec3 center;
    float halfDepth = 1;  // along the path
};

// The car being put back, as it is now.
struct PutBackCar {
    Vec3 position;
    float halfLength = 2.1f, halfWidth = 0.9f;
    bool touchingLine = false;  // overlapping the finish trigger
};

// How far behind its place on the path a car goes back.
constexpr float kPutBackStep = 5;

// The path's point at or behind the car's own place on it (its projection near the last node
// it reached, stepped back), never across the finish line: a car before the line stays before
// it, one past it stays past it, and one overlapping the trigger stays overlapping it (and on
// its side of the line), so a put-back neither counts nor skips a lap. The one gain possible is
// less than a metre: a car past the line at an angle, no longer overlapping the trigger, is moved
// clear of it.
std::optional<RecoveryPlacement> recoveryPlacement(const PathLine& path, int lastTarget,
                                                   const PutBackCar& car,
                                                   const std::optional<FinishLineZone>& line);

}  // namespace lapline
