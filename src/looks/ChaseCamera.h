#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/BeforeDraw.h"

namespace lapline {

// On the race camera: follows the player's car (the active object tagged "Player") from
// behind and above, easing after it so that turns and bumps do not jerk the view. Far from
// the car (the start, a reset, a first frame) it jumps straight to its place.
class ChaseCamera : public BeforeDraw {
public:
    float behind = 7.5f;     // behind the car, metres
    float height = 3.2f;     // above the car's origin
    float lookAhead = 0.5f;  // the point looked at, ahead of the car
    float lookHeight = 1.0f;
    float follow = 5.0f;      // how fast its height follows the car's, per second
    float turnFollow = 3.5f;  // how fast it swings round behind the car, per second
    float jumpDistance = 25;  // farther than this from its place it jumps

    void beforeDraw() override;

private:
    Ref<SceneObject> car_;
    float yaw_ = 0;
    bool placed_ = false;
};

}  // namespace lapline
