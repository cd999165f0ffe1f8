#pragma once

#include <optional>

#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace lapline {

class AICarController;

// Where a car that fell off or got stuck is put back: on the last path node it reached,
// raised a little, facing the node after it. Nothing when the car has no path.
struct RecoveryPlacement {
    Vec3 position;
    Quat rotation;
};

constexpr float kRecoveryLift = 1.0f;

std::optional<RecoveryPlacement> recoveryPlacement(const AICarController& follower);

}  // namespace lapline
