/*
 * Recycles copies of one template. SpawnedObjects records the copies made since the last clear,
 * and AvailableObjects those waiting for reuse. Spawn takes from the second before instantiating,
 * and Despawn deactivates a copy and puts it there.
 */
#include "sdk/spawners/SpawnerPool.h"

#include <algorithm>
#include <utility>

#include <fmt/core.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "sdk/spawners/Spawner.h"

namespace TovarnSDKSlim {

using lapline::Ref;
using lapline::SceneObject;

SpawnerPool::SpawnerPool(std::string poolName, SceneObject* objToSpawn)
    : PoolName(std::move(poolName)), SpawnObj(objToSpawn) {}

SceneObject* SpawnerPool::Spawn(lapline::Vec3 position, lapline::Quat rotation,
                                const SpawnedAction& spawnedAction) {
    SceneObject* copy = nullptr;
    while (!copy && !AvailableObjects.empty()) {
        copy = AvailableObjects.back().get();  // nullptr once destroyed: dropped
        AvailableObjects.pop_back();
    }
    if (copy) {
        copy->transform().setPositionAndRotation(position, rotation);
    } else {
        if (!SpawnObj) {
            lapline::log::error(fmt::format("Spawner pool {0} has no template to copy", PoolName));
            return nullptr;
        }
        copy = &SpawnObj->world().instantiate(*SpawnObj, position, rotation);
        // Numbers start at 0, so the first copy from pool Coin is "Coin (0)"; Spawner::Despawn
        // cuts this suffix off to find the pool.
        copy->setName(fmt::format("{0} ({1})", PoolName, SpawnedObjects.size()));
        SpawnedObjects.emplace_back(*copy);
    }
    copy->setActive(true);
    if (spawnedAction)
        spawnedAction(*copy);
    return copy;
}

void SpawnerPool::Prespawn(std::int32_t count) {
    if (count <= 0)
        return;
    // All are spawned before any goes back; returning each at once would make the loop reuse a
    // single copy. Copies already waiting count too: with 2 live ones available, a count of 3
    // creates 1.
    std::vector<SceneObject*> made;
    for (std::int32_t i = 0; i < count; ++i)
        made.push_back(Spawn(lapline::Vec3::zero(), lapline::Quat::identity()));
    for (SceneObject* copy : made)
        Spawner::Despawn(copy);
}

void SpawnerPool::Despawn(SceneObject* go) {
    if (!go || !go->alive())
        return;
    const Ref<SceneObject> ref(go);
    // A second entry for the same copy would let Spawn hand it to two callers.
    if (std::find(AvailableObjects.begin(), AvailableObjects.end(), ref) != AvailableObjects.end())
        return;
    AvailableObjects.push_back(ref);
    go->setActive(false);
}

void SpawnerPool::DespawnList(const std::vector<SceneObject*>* goObjList) {
    if (!goObjList)
        return;
    for (SceneObject* go : *goObjList)
        Despawn(go);
}

void SpawnerPool::DespawnAll() {
    // The count is fixed first and access is by index, so a spawn triggered by a deactivation may
    // grow the list without upsetting the loop.
    const size_t count = SpawnedObjects.size();
    for (size_t i = 0; i < count; ++i)
        Despawn(SpawnedObjects[i].get());
}

void SpawnerPool::ClearPool() {
    DespawnAll();
    // The copies are left deactivated and forgotten, not destroyed, and numbering restarts at 0.
    AvailableObjects.clear();
    SpawnedObjects.clear();
}

std::vector<SceneObject*> SpawnerPool::GetActiveSpawns() const {
    std::vector<SceneObject*> active;
    for (const auto& copy : SpawnedObjects) {
        if (copy && copy->activeSelf())
            active.push_back(copy.get());
    }
    return active;
}

}  // namespace TovarnSDKSlim
