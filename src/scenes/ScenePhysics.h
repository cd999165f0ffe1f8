#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/vehicle/CarSettings.h"

namespace lapline {

class CarController;
class SceneObject;
class World;

// The physics side of a level scene: what collides and what drives.
namespace scene_physics {

// Gives the world its physics engine once.
void ensurePhysics(World& world);
// Static triangle mesh in the object's space (ground, fences).
void addTrackMesh(SceneObject& object, std::vector<Vec3> vertices,
                  std::vector<std::uint32_t> triangles);
// A static box of the given size around the object's origin; a trigger only reports.
void addBox(SceneObject& object, Vec3 size, bool trigger);
// Body, chassis, wheels and the car controller, built from the car's settings.
CarController& addCar(SceneObject& car, const CarSettings& settings);

}  // namespace scene_physics
}  // namespace lapline
