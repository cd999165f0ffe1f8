/*
 * Routes spawn and despawn requests to a pool chosen by the template's name. PoolList caches the
 * pools already used, and SpawnerBreeder supplies or creates the rest. On the way back only the
 * copy's name tells which pool it belongs to, so renaming a spawned copy can cut it off from its
 * pool.
 */
#include "sdk/spawners/Spawner.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "sdk/spawners/SpawnerBreeder.h"

namespace TovarnSDKSlim {

using lapline::SceneObject;

SpawnerPool* Spawner::poolFor(SceneObject& go) {
    const std::string& key = go.name();
    std::shared_ptr<SpawnerPool> pool;
    if (const auto found = PoolList.find(key); found != PoolList.end()) {
        pool = found->second;
    } else {
        pool = SpawnerBreeder::Get(key);
        if (!pool)
            pool = SpawnerBreeder::Create(key, &go);
        // Shared ownership: removing the pool from SpawnerBreeder leaves this entry in use.
        PoolList[key] = pool;
    }
    // A pool outlives the scene of its template; a template of the same name takes over.
    if (!pool->SpawnObj)
        pool->SpawnObj = &go;
    return pool.get();
}

SceneObject* Spawner::CreateSpawn(SceneObject* go, lapline::Vec3 position, lapline::Quat rotation) {
    return CreateSpawn(go, position, rotation, {});
}

SceneObject* Spawner::CreateSpawn(SceneObject* go, lapline::Vec3 position, lapline::Quat rotation,
                                  const SpawnerPool::SpawnedAction& spawnedAction) {
    if (!go || !go->alive()) {
        lapline::log::error("Spawner.CreateSpawn: the template is absent");
        return nullptr;
    }
    return poolFor(*go)->Spawn(position, rotation, spawnedAction);
}

void Spawner::Despawn(SceneObject* go) {
    if (!go || !go->alive())
        return;
    const std::string& name = go->name();
    // For "Coin (big) (3)" the last bracket is at 11, and the first 10 characters give "Coin
    // (big)", dropping the space too. A bracket at 0 is excluded because open - 1 would wrap
    // round.
    const size_t open = name.rfind('(');
    if (open != std::string::npos && open > 0) {
        if (const auto found = PoolList.find(name.substr(0, open - 1)); found != PoolList.end()) {
            found->second->Despawn(go);
            return;
        }
    }
    go->world().destroy(*go);
}

void Spawner::Prespawn(SceneObject* go, std::int32_t count) {
    if (!go || !go->alive()) {
        lapline::log::error("Spawner.Prespawn: the template is absent");
        return;
    }
    poolFor(*go)->Prespawn(count);
}

}  // namespace TovarnSDKSlim
