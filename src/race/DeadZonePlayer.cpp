#include "race/DeadZonePlayer.h"

#include "engine/core/SceneObject.h"
#include "race/AICarController.h"
#include "race/RecoveryRule.h"
#include "race/Vehicle.h"

namespace lapline {

void DeadZonePlayer::onFirstFrame() {
    stats = Communicator::GetInstance();
}

void DeadZonePlayer::onCollisionContact(const Contact& contact) {
    if (!contact.other || !contact.other->compareTag("DeadZone"))
        return;
    const auto* follower = getComponent<AICarController>();
    if (!follower)
        return;
    if (auto placement = recoveryPlacement(*follower)) {
        if (auto* car = getComponent<CarController>()) {
            car->resetTo(placement->position, placement->facing);
            resets += 1;
        }
    }
}

}  // namespace lapline
