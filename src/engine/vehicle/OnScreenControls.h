#pragma once

#include "engine/core/EngineSystem.h"

namespace lapline {

class World;

// The state of the on-screen driving controls: UI code sets the pressed flags of the pedal
// and arrow buttons and the steering wheel's value; the player's car reads them each physics
// step. Everything is released when a scene unloads.
class OnScreenControls final : public EngineSystem {
public:
    // The world's controls, added on first use.
    static OnScreenControls& of(World& world);

    bool accelerate = false;
    bool brake = false;
    bool left = false;
    bool right = false;
    float steeringWheel = 0;  // -1 ... 1, positive turns right (steering mode 2)

    void releaseAll();
    void sceneUnloading(World&) override { releaseAll(); }
};

}  // namespace lapline
