#include "frontend/CameraTouchMovementScript.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"

namespace lapline {

void CameraTouchMovementScript::turn() {
    if (!cars)
        return;
    Transform& t = cars->transform();
    t.setRotation(Quat::angleAxis(-(offsety * speed), Vec3::up()) * t.rotation());
}

void CameraTouchMovementScript::onFrame() {
    if (rotate) {
        turn();
        speed = lerpClamped(speed, 0, 0.1f);
        if (speed < kStopBelow)
            rotate = false;
    }
    // Fingers on the UI are the UI's: a tap on an arrow does not spin the cars.
    const Input* input = Input::of(world());
    if (!input)
        return;
    const auto& touches = input->touches();
    const auto first = std::find_if(touches.begin(), touches.end(),
                                    [](const Touch& t) { return !t.onUI; });
    if (first == touches.end())
        return;
    speed = kDragSpeed;
    rotate = false;
    const Touch& touch = *first;
    switch (touch.phase) {
        case TouchPhase::Began:
            lastPoint = touch.position;
            break;
        case TouchPhase::Moved:
            offsety = touch.position.x - lastPoint.x;
            offsetx = touch.position.y - lastPoint.y;
            turn();
            lastPoint = touch.position;
            break;
        case TouchPhase::Ended:
            lastPoint = touch.position;
            rotate = true;
            break;
        case TouchPhase::Stationary:
        case TouchPhase::Cancelled:
            break;
    }
}

}  // namespace lapline
