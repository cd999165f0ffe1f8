#pragma once

// How a car's settings become Bullet's raycast vehicle. Only the vehicle library's own files
// (and the benchmarks, which drive the same vehicle without the engine) include this.

#include <algorithm>
#include <memory>

#include "engine/math/Vec.h"
#include "engine/vehicle/CarSettings.h"

class btRaycastVehicle;
class btRigidBody;
class btVehicleRaycaster;

namespace lapline {

// The chassis' suspension and tyres and its four wheels, placed relative to the chassis'
// centre of mass `com` (in the car object's frame); front wheels steer.
std::unique_ptr<btRaycastVehicle> makeRaycastVehicle(const CarSettings& s, btRigidBody& chassis,
                                                     btVehicleRaycaster& rays, Vec3 com);

// Engine force fraction: full up to three quarters of the top speed, none at it.
inline float engineTaper(float speed, float topSpeed) {
    return std::clamp((topSpeed - speed) / (0.25f * topSpeed), 0.0f, 1.0f);
}

}  // namespace lapline
