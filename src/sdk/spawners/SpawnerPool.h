#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace TovarnSDKSlim {

// The copies of one template: a stack of inactive ones ready for reuse and every copy made,
// named "{PoolName} ({n})" in the order of making. Copies belong to their scene; one destroyed
// since (with its scene, say) is dropped when reached, never handed out.
class SpawnerPool {
public:
    using SpawnedAction = std::function<void(lapline::SceneObject&)>;

    SpawnerPool(std::string poolName, lapline::SceneObject* objToSpawn);

    // The top of the stack, moved into place, or a new copy; active. Nothing (with an error
    // line) when a copy is needed and the template is gone.
    lapline::SceneObject* Spawn(lapline::Vec3 position, lapline::Quat rotation,
                                const SpawnedAction& spawnedAction = {});
    // At least count copies ready afterwards; they are given back through Spawner::Despawn.
    void Prespawn(std::int32_t count);
    // Onto the stack and inactive; an absent copy or one already there changes nothing.
    void Despawn(lapline::SceneObject* go);
    void DespawnList(const std::vector<lapline::SceneObject*>* goObjList);
    void DespawnAll();
    // Gives everything back and forgets it; the copies stay in the scene, inactive.
    void ClearPool();
    // The copies that still exist and are active themselves (their parents aside).
    std::vector<lapline::SceneObject*> GetActiveSpawns() const;

    std::string PoolName;
    lapline::Ref<lapline::SceneObject> SpawnObj;
    // A stack: the back is the top.
    std::vector<lapline::Ref<lapline::SceneObject>> AvailableObjects;
    std::vector<lapline::Ref<lapline::SceneObject>> SpawnedObjects;
};

}  // namespace TovarnSDKSlim
