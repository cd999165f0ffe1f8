/*
 * Finds or adds the world's reservation and works out the kept height afresh on each call.
 */
#include "engine/ui/ReservedScreen.h"

#include <algorithm>

#include "engine/core/World.h"

namespace lapline {

ReservedScreen& ReservedScreen::of(World& world) {
    if (auto* reserved = world.system<ReservedScreen>())
        return *reserved;
    return world.addSystem<ReservedScreen>();
}

float ReservedScreen::bottomFor(Vec2 screenSize) const {
    const float kept = keptBottom ? keptBottom(screenSize) : 0.0f;
    // On a screen 1080 high, 700 is cut to 540.
    return std::clamp(std::max(bottom, kept), 0.0f, screenSize.y / 2);
}

}  // namespace lapline
