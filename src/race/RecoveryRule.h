#pragma once

#include <optional>

#include "engine/math/Vec.h"

namespace lapline {

class AICarController;

// Where a car that fell off, flipped or got stuck is put back: on the last path node it
// reached, facing the node after it. Nothing when the car has no path.
struct RecoveryPlacement {
    Vec3 position;
    Vec3 facing;  // level, unit length
};

std::optional<RecoveryPlacement> recoveryPlacement(const AICarController& follower);

}  // namespace lapline
