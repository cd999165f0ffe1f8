#include "engine/files/ResourceObjects.h"

#include <map>

#include "engine/core/World.h"

namespace lapline::resources {

namespace {

std::map<std::string, ObjectBuilder, std::less<>>& builders() {
    static std::map<std::string, ObjectBuilder, std::less<>> registered;
    return registered;
}

}  // namespace

void addObject(std::string name, ObjectBuilder build) {
    builders()[std::move(name)] = std::move(build);
}

bool hasObject(std::string_view name) {
    return builders().contains(name);
}

SceneObject* instantiateObject(World& world, std::string_view name) {
    const auto it = builders().find(name);
    if (it == builders().end())
        return nullptr;
    const size_t slash = name.rfind('/');
    SceneObject& object = world.createObject(
        std::string(slash == std::string_view::npos ? name : name.substr(slash + 1)));
    it->second(object);
    return &object;
}

}  // namespace lapline::resources
