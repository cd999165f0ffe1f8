#pragma once

#include "engine/math/Vec.h"

namespace lapline {

class Camera;

// Screen points are in pixels with the origin at the bottom left; their z is the distance in
// front of the camera along its forward axis. A camera's view comes from its field of view
// (vertical, degrees), its near clip plane and its transform's position and rotation; the
// screen's aspect ratio widens or narrows it.

Vec3 worldToScreenPoint(const Camera& camera, Vec3 world, Vec2 screenSize);
// The world point at screen.z in front of the camera, under the screen point.
Vec3 screenToWorldPoint(const Camera& camera, Vec3 screen, Vec2 screenSize);

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};
// From the near clip plane through the screen point, away from the camera.
Ray screenPointToRay(const Camera& camera, Vec2 screen, Vec2 screenSize);

}  // namespace lapline
