#include "frontend/Splash.h"

#include "engine/core/World.h"

namespace lapline {

Task Splash::Delay_() {
    co_await waitSeconds(kDelay);
    world().loadScene(kMainMenuScene);
}

}  // namespace lapline
