#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/SceneObject.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "sdk/singletons/SceneSingletonExt.h"
#include "sdk/spawners/SpawnerPool.h"

namespace TovarnSDKSlim {

// Game code's way to spawn copies of a template and give them back; one pool per template
// name, made on first use. Everything is static; no instance is needed.
class Spawner : public SceneSingletonExt<Spawner> {
public:
    static lapline::SceneObject* CreateSpawn(lapline::SceneObject* go, lapline::Vec3 position,
                                             lapline::Quat rotation);
    static lapline::SceneObject* CreateSpawn(lapline::SceneObject* go, lapline::Vec3 position,
                                             lapline::Quat rotation,
                                             const SpawnerPool::SpawnedAction& spawnedAction);
    // Back to the pool named by the copy's name ("Coin (big) (3)" -> "Coin (big)"); a copy no
    // known pool claims is destroyed.
    static void Despawn(lapline::SceneObject* go);
    static void Prespawn(lapline::SceneObject* go, std::int32_t count);

    static inline std::unordered_map<std::string, std::shared_ptr<SpawnerPool>> PoolList;

private:
    static SpawnerPool* poolFor(lapline::SceneObject& go);
};

}  // namespace TovarnSDKSlim
