/*
 * Finds or adds the world's ReservedScreen, so that its callers share one `bottom`.
 */
#include "engine/ui/ReservedScreen.h"

#include "engine/core/World.h"

namespace lapline {

ReservedScreen& ReservedScreen::of(World& world) {
    if (auto* reserved = world.system<ReservedScreen>())
        return *reserved;
    return world.addSystem<ReservedScreen>();
}

}  // namespace lapline
