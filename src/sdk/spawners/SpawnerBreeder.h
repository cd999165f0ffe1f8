#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/SceneObject.h"
#include "sdk/singletons/SceneSingletonExt.h"
#include "sdk/spawners/SpawnerPool.h"

namespace TovarnSDKSlim {

// The process-wide registry of spawner pools by name. Everything is static; no instance is
// needed.
class SpawnerBreeder : public SceneSingletonExt<SpawnerBreeder> {
public:
    static std::shared_ptr<SpawnerPool> Get(const std::string& poolName);
    // A new pool under that name; a name already taken keeps its pool (with an error line).
    static std::shared_ptr<SpawnerPool> Create(const std::string& poolName,
                                               lapline::SceneObject* obj);
    static void Remove(const std::string& poolName);
    static void RemoveAll();

    static inline std::unordered_map<std::string, std::shared_ptr<SpawnerPool>> SpawnPoolDict;
};

}  // namespace TovarnSDKSlim
