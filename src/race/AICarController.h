#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "race/Communicator.h"

namespace lapline {

// The waypoint follower on every car: path progress, laps at the finish line and, while
// isAI, full throttle with steering toward the current node through the look-at pivot.
class CarController;

class AICarController : public Component {
public:
    static constexpr float kReach = 60.0f;

    std::shared_ptr<Communicator> stats;
    Ref<Transform> pathNodeArray;
    float damping = 6;
    bool smooth = true;
    Ref<Transform> temp;  // the look-at pivot, a child of the car
    bool isAI = true;
    std::int32_t currentTarget = 0;
    std::int32_t lastTarget = 0;
    std::int32_t lap = 1;
    bool isColliding = false;
    Ref<SceneObject> carZDirection;
    bool DirectionZ = false;

    std::int32_t nodeCount() const;
    // Path node `index`, or null when there is no path or no such node.
    Transform* node(std::int32_t index) const;
    // currentTarget + lap x N; larger is further ahead.
    std::int32_t progress() const { return currentTarget + lap * nodeCount(); }

    // The steering table for the pivot's local yaw y (degrees, 0 <= y < 360): the new
    // steering value, or `previous` inside the dead bands.
    static float steerFor(float y, float previous);

protected:
    void onFirstFrame() override;
    void onFrame() override;
    void onTriggerEnter(const Contact& contact) override;
    void onCollisionContact(const Contact& contact) override;
    void onCollisionEnd(const Contact& contact) override;

private:
    CarController* car();
    void setNodeColour(std::int32_t index, bool red) const;

    Ref<CarController> car_;  // looked up once; every frame needs it
};

}  // namespace lapline
