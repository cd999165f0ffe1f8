/*
 * Works out where a car goes back on the path and hands that place to its CarController. The
 * trigger handlers keep touchingLine_ current, and putBack passes it to the recovery rule with the
 * path nodes, the last node reached and the chassis size.
 */
#include "race/CarRecovery.h"

#include "engine/core/SceneObject.h"
#include "race/AICarController.h"
#include "race/RecoveryRule.h"
#include "race/Vehicle.h"

namespace lapline {

void CarRecovery::putBack() {
    auto* car = getComponent<CarController>();
    if (!car)
        return;
    const auto* follower = getComponent<AICarController>();
    // Stays empty without a follower or a path, or when the rule returns no place; the car is then
    // reset where it stands, with its present heading.
    std::optional<RecoveryPlacement> placement;
    if (follower && follower->pathNodeArray) {
        std::vector<Vec3> nodes;
        for (const Transform* node : follower->pathNodeArray->children())
            nodes.push_back(node->position());
        const Vec3 size = car->settings.chassisSize;
        const PutBackCar self{transform().position(), size.z / 2, size.x / 2, touchingLine_};
        std::optional<FinishLineZone> line;
        if (finishLine)
            line = FinishLineZone{finishLine->position(), finishLineDepth / 2};
        placement = recoveryPlacement(PathLine(std::move(nodes)), follower->lastTarget, self, line);
    }
    // Counts in-place resets as well as moves to the path.
    putBacks += 1;
    if (placement)
        car->resetTo(placement->position, placement->facing);
    else
        car->resetTo(transform().position(), transform().forward());
}

void CarRecovery::onTriggerEnter(const Contact& contact) {
    if (contact.other && contact.other->compareTag("FinishLine"))
        touchingLine_ = true;
}

void CarRecovery::onTriggerExit(const Contact& contact) {
    if (contact.other && contact.other->compareTag("FinishLine"))
        touchingLine_ = false;
}

}  // namespace lapline
