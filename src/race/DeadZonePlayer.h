#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "race/Communicator.h"

namespace lapline {

// On the player's car: touching a collider tagged "DeadZone" puts the car back on the
// path (the recovery rule) and the race goes on; it does not end the player's race.
class DeadZonePlayer : public Component {
public:
    std::shared_ptr<Communicator> stats;
    int resets = 0;

protected:
    void onFirstFrame() override;
    void onCollisionContact(const Contact& contact) override;
};

}  // namespace lapline
