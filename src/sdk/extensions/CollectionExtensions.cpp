#include "sdk/extensions/CollectionExtensions.h"

#include "engine/core/World.h"

namespace TovarnSDKSlim::ExtensionMethods::detail {

lapline::Random& engineRandom() {
    if (lapline::World* world = lapline::World::currentOrNull())
        return world->random("collections");
    static lapline::Random fallback;
    return fallback;
}

}  // namespace TovarnSDKSlim::ExtensionMethods::detail
