/*
 * Tracks a car's progress from node to node each frame and, for a computer-driven car, turns it
 * into throttle and steering on the CarController. The frame step advances currentTarget and turns
 * the pivot to the new node; steering then reads the pivot's yaw. Laps are counted in the finish
 * trigger, which relies on the lastTarget the frame step left behind. Lap and finish data reach
 * the rest of the race through the shared Communicator, fetched on the first frame.
 */
#include "race/AICarController.h"

#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "race/Vehicle.h"

namespace lapline {

std::int32_t AICarController::nodeCount() const {
    return pathNodeArray ? static_cast<std::int32_t>(pathNodeArray->childCount()) : 0;
}

Transform* AICarController::node(std::int32_t index) const {
    if (!pathNodeArray || index < 0 || index >= nodeCount())
        return nullptr;
    return &pathNodeArray->child(static_cast<size_t>(index));
}

void AICarController::setNodeColour(std::int32_t index, bool red) const {
    if (Transform* n = node(index)) {
        if (auto* r = n->getComponent<Renderer>())
            r->material().setColor(red ? Color::red() : Color::white());
    }
}

// A yaw of 20 gives 0.5 and 340 gives -0.5; from 40 to 320 the wheel is at full lock. Near 180 the
// previous value holds, so a node straight behind does not make the steering flip between 1 and
// -1.
float AICarController::steerFor(float y, float previous) {
    if (y > 0 && y < 40)
        return y * 0.025f;
    if (y > 320 && y < 359.99f)
        return (360 - y) * -0.025f;
    if (y > 40 && y < 179.5f)
        return 1;
    if (y > 180.5f && y < 319.9f)
        return -1;
    return previous;
}

CarController* AICarController::car() {
    if (!car_)
        car_ = getComponent<CarController>();
    return car_.get();
}

void AICarController::onFirstFrame() {
    stats = Communicator::GetInstance();
    lastTarget = currentTarget;
}

void AICarController::onFrame() {
    const std::int32_t n = nodeCount();
    if (compareTag("Player"))
        stats->currentLap = lap;

    Transform* target = node(currentTarget);
    if (target && distance(transform().position(), target->position()) < kReach) {
        lastTarget = currentTarget;
        // Stays 0 at the last node, which closes the circuit: with 10 nodes, 8 leads to 9 and 9
        // leads to 0.
        std::int32_t next = 0;
        if (currentTarget < n - 1) {
            setNodeColour(currentTarget, false);
            next = currentTarget + 1;
        }
        currentTarget = next;
        setNodeColour(currentTarget, true);
        if (temp) {
            if (auto* pivot = temp->getComponent<SmoothLookAt>())
                pivot->target = node(currentTarget);
        }
    }

    // Progress above is kept for the player's car too, since laps depend on it; only the driving
    // inputs below are for AI.
    if (!isAI)
        return;
    CarController* controller = car();
    if (!controller)
        return;
    controller->AImotorInput = 1.0f;
    if (temp)
        controller->AIsteerInput =
            steerFor(temp->localRotation().yawDegrees(), controller->AIsteerInput);
}

void AICarController::onTriggerEnter(const Contact& contact) {
    // Contacts can arrive before the first frame; no lap can be due then.
    if (!stats || !contact.other || !contact.other->compareTag("FinishLine"))
        return;
    // The line counts only while the final node is the latest one reached: with 10 nodes
    // lastTarget must be 9, so crossing it from elsewhere on the path earns no lap.
    if (lastTarget != nodeCount() - 1)
        return;
    // lap is the lap being driven, starting at 1. With totalLaps 3, two crossings raise it to 3
    // and the next one finishes.
    if (lap == stats->totalLaps) {
        if (compareTag("Player")) {
            stats->timeTaken = world().time().timeSinceLevelLoad - stats->startTime;
            stats->gameState = 3;
            isAI = true;
            if (CarController* controller = car())
                controller->isAI = true;
        }
        stats->addToFinishList(tag());
    } else if (lap < stats->totalLaps) {
        lap += 1;
    }
}

void AICarController::onCollisionContact(const Contact& contact) {
    if (contact.other && contact.other->compareTag("Fence"))
        isColliding = true;
}

void AICarController::onCollisionEnd(const Contact& contact) {
    if (contact.other && contact.other->compareTag("Fence"))
        isColliding = false;
}

}  // namespace lapline
