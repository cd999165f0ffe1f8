#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace lapline {

// Turns its object toward a target after every frame. With smooth set, the world rotation
// moves part of the way each frame (spherical interpolation by frame time x damping), so it
// lags behind a moving target; without, it looks at the target at once. With no target it
// takes the object named "Target", when there is one.
//
// On a child of a car, its local yaw is the target's bearing from the car's heading.
class SmoothLookAt final : public Component {
public:
    Ref<Transform> target;
    float damping = 6.0f;
    bool smooth = true;

protected:
    void onAfterFrame() override;
};

}  // namespace lapline
