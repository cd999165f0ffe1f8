#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vec.h"

namespace lapline {

// The garage turntable: a drag turns it about the vertical axis; after the finger lifts it
// coasts with the last step, slowing by 10 % a frame.
class CameraTouchMovementScript : public Component {
public:
    static constexpr float kDragSpeed = 0.1f;
    static constexpr float kStopBelow = 0.01f;

    float speed = kDragSpeed;
    Vec2 lastPoint;
    Ref<SceneObject> cars;  // the turntable that holds the garage cars
    bool rotate = false;
    float offsety = 0;  // last horizontal drag step, pixels
    float offsetx = 0;  // last vertical drag step, pixels

protected:
    void onFrame() override;

private:
    void turn();
};

}  // namespace lapline
