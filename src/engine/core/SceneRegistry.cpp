#include "engine/core/SceneRegistry.h"

namespace lapline {

void SceneRegistry::add(int buildIndex, std::string name, Builder builder) {
    scenes_[buildIndex] = Entry{std::move(name), std::move(builder)};
}

const SceneRegistry::Builder* SceneRegistry::builder(int buildIndex) const {
    auto it = scenes_.find(buildIndex);
    return it == scenes_.end() ? nullptr : &it->second.builder;
}

std::string SceneRegistry::name(int buildIndex) const {
    auto it = scenes_.find(buildIndex);
    return it == scenes_.end() ? std::string() : it->second.name;
}

}  // namespace lapline
