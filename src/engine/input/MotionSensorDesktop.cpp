#include "engine/input/MotionSensor.h"

namespace lapline::motion_sensor {

// SDL reads the desktop's sensors itself.
std::optional<Vec3> reading() {
    return std::nullopt;
}

}  // namespace lapline::motion_sensor
