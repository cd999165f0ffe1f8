/*
 * Keeps one shared pool per name in a static map. Spawner asks Get first and calls Create only
 * when that returns null.
 */
#include "sdk/spawners/SpawnerBreeder.h"

#include <fmt/core.h>

#include "engine/core/Log.h"

namespace TovarnSDKSlim {

std::shared_ptr<SpawnerPool> SpawnerBreeder::Get(const std::string& poolName) {
    const auto found = SpawnPoolDict.find(poolName);
    return found == SpawnPoolDict.end() ? nullptr : found->second;
}

std::shared_ptr<SpawnerPool> SpawnerBreeder::Create(const std::string& poolName,
                                                    lapline::SceneObject* obj) {
    // Inserts an empty pointer only if the name is free, to be filled below; for a taken name obj
    // is ignored.
    auto [entry, added] = SpawnPoolDict.try_emplace(poolName);
    if (!added) {
        lapline::log::error(fmt::format("Spawner pool {0} is already registered", poolName));
        return entry->second;
    }
    entry->second = std::make_shared<SpawnerPool>(poolName, obj);
    return entry->second;
}

void SpawnerBreeder::Remove(const std::string& poolName) {
    // Drops only the registry's share; holders such as Spawner::PoolList keep the pool alive.
    SpawnPoolDict.erase(poolName);
}

void SpawnerBreeder::RemoveAll() {
    SpawnPoolDict.clear();
}

}  // namespace TovarnSDKSlim
