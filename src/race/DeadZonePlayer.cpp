/*
 * Turns contact with a dead zone into a CarRecovery put-back; resets counts only contacts where
 * that component was found.
 */
#include "race/DeadZonePlayer.h"

#include "engine/core/SceneObject.h"
#include "race/CarRecovery.h"

namespace lapline {

void DeadZonePlayer::onFirstFrame() {
    stats = Communicator::GetInstance();
}

void DeadZonePlayer::onCollisionContact(const Contact& contact) {
    if (!contact.other || !contact.other->compareTag("DeadZone"))
        return;
    if (auto* recovery = getComponent<CarRecovery>()) {
        recovery->putBack();
        resets += 1;
    }
}

}  // namespace lapline
