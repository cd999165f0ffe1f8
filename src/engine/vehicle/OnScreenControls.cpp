#include "engine/vehicle/OnScreenControls.h"

#include "engine/core/World.h"

namespace lapline {

OnScreenControls& OnScreenControls::of(World& world) {
    if (auto* controls = world.system<OnScreenControls>())
        return *controls;
    return world.addSystem<OnScreenControls>();
}

void OnScreenControls::releaseAll() {
    accelerate = brake = left = right = false;
    steeringWheel = 0;
}

}  // namespace lapline
