#include "scenes/ScenePhysics.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "race/Vehicle.h"

namespace lapline::scene_physics {

void ensurePhysics(World& world) {
    if (!Physics::of(world))
        world.addSystem<Physics>();
}

void addTrackMesh(SceneObject& object, std::vector<Vec3> vertices,
                  std::vector<std::uint32_t> triangles) {
    object.addComponent<MeshCollider>().setMesh(std::move(vertices), std::move(triangles));
}

void addBox(SceneObject& object, Vec3 size, bool trigger) {
    auto& box = object.addComponent<BoxCollider>();
    box.setSize(size);
    box.setTrigger(trigger);
}

CarController& addCar(SceneObject& car, const CarSettings& settings) {
    return addCarPhysics(car, settings);
}

}  // namespace lapline::scene_physics
