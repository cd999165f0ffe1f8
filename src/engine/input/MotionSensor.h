#pragma once

#include <optional>

#include "engine/math/Vec.h"

namespace lapline::motion_sensor {

// The latest reading of a motion sensor that the platform gives outside SDL (a browser's
// devicemotion events), in SDL's terms: m/s^2 along the screen's axes as it is turned now, at
// rest reading +g upward. Nothing on the desktop, and nothing before a first reading.
std::optional<Vec3> reading();

// Whether the sensor is read only once the player allows it: some browsers ask, and only when
// asked during a tap. True until it is allowed; never on the desktop.
bool needsPermission();
// Asks for it; call while handling the player's tap.
void askPermission();

}  // namespace lapline::motion_sensor
