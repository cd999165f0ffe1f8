/*
 * Compares level time with the first-frame stamp and, once delay has passed, activates nextObject
 * and deactivates its own object.
 */
#include "race/DisableAndEnable.h"

#include "engine/core/World.h"

namespace lapline {

void DisableAndEnable::onFirstFrame() {
    startTime = world().time().timeSinceLevelLoad;
}

void DisableAndEnable::onFrame() {
    if (world().time().timeSinceLevelLoad > startTime + delay) {
        if (nextObject)
            nextObject->setActive(true);
        sceneObject().setActive(false);
    }
}

}  // namespace lapline
