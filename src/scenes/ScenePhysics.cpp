#include "scenes/ScenePhysics.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace lapline::scene_physics {

void ensurePhysics(World&) {}

void addTrackMesh(SceneObject&, std::vector<Vec3>, std::vector<std::uint32_t>) {}

void addBox(SceneObject&, Vec3, bool) {}

void addCarBody(SceneObject&) {}

}  // namespace lapline::scene_physics
