/*
 * Finds the world's BeforeDraw components and calls beforeDraw() on the enabled ones.
 */
#include "engine/render/BeforeDraw.h"

#include "engine/core/World.h"

namespace lapline {

void bringLooksUpToDate(World& world) {
    for (BeforeDraw* hook : world.findComponents<BeforeDraw>()) {
        if (hook->enabled())
            hook->beforeDraw();
    }
}

}  // namespace lapline
