#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace lapline {

// Turns the needle by the value in `speed`, limited to 0 ... 90.
class SpeedMeter : public Component {
public:
    Ref<SceneObject> needle;
    float speed = 0;
    Ref<SceneObject> _needle;
    float rotationValue = 0;

protected:
    void onFrame() override;
};

}  // namespace lapline
