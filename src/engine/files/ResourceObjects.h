#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace lapline {
class SceneObject;
class World;
}  // namespace lapline

namespace lapline::resources {

// Objects among the built-in resources, by resource name ("ui/CoinBurst"). The code that
// makes a kind of object registers how to fill a new scene object with it; instantiating
// builds a fresh copy in the world, named after the last part of the resource name.
using ObjectBuilder = std::function<void(SceneObject&)>;

void addObject(std::string name, ObjectBuilder build);
bool hasObject(std::string_view name);
// nullptr when no object has that name.
SceneObject* instantiateObject(World& world, std::string_view name);

}  // namespace lapline::resources
