#include "engine/input/MotionSensor.h"

namespace lapline::motion_sensor {

// SDL reads the desktop's sensors itself.
std::optional<Vec3> reading() {
    return std::nullopt;
}

bool needsPermission() {
    return false;
}

void askPermission() {}

}  // namespace lapline::motion_sensor
