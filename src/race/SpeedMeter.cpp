#include "race/SpeedMeter.h"

#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"

namespace lapline {

void SpeedMeter::onFrame() {
    rotationValue = lerpClamped(0, 90, speed * 0.011111111f);
    if (_needle)
        _needle->transform().setRotation(Quat::euler(0, 0, rotationValue * 90));
}

}  // namespace lapline
