#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "race/Vehicle.h"

namespace lapline {

class AICarController;

// On an opponent: the lanes it may follow (copies of the path moved sideways, all with the
// same nodes in the same order) and a driver's habit of pulling out from behind a slower car
// into a lane that is free beside it. A change of lane only swaps which nodes the waypoint
// follower heads for; the node it heads for and its laps stay the same.
class LaneChanger : public Component {
public:
    struct Lane {
        Ref<Transform> path;
        float offset = 0;  // metres right of the middle path
    };
    std::vector<Lane> lanes;  // left to right
    int lane = 0;             // the lane followed now
    // Every car of the race (set in the scene; inactive ones are skipped).
    std::vector<Ref<CarController>> field;

    static constexpr float kLookEvery = 0.25f;  // seconds between looks
    static constexpr float kSettle = 3.0f;      // seconds in a new lane before another change

    // Swaps the follower to lane `index` (and points the look-at pivot at its node).
    void moveTo(int index);

protected:
    void onFirstFrame() override;
    void onFrame() override;

private:
    bool blockedAhead() const;
    bool laneFree(int index) const;
    // The other cars of the field that take part now.
    template <class Visit>
    bool anyOther(Visit visit) const;

    Ref<AICarController> follower_;
    Ref<CarController> car_;
    float untilLook_ = 0;
    float settle_ = 0;
};

}  // namespace lapline
