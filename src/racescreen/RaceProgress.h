#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "race/AICarController.h"
#include "race/GameManager.h"
#include "race/PositionManager.h"

namespace lapline {

// What the race screen tells beyond the race's own record: how far each car has come round
// the path in nodes reached (a count that only grows, unlike the standings' progress), when it
// reached each, its lap times and its finish. It watches the cars of the standings every frame
// from the start, which costs a few comparisons a car.
class RaceProgress : public Component {
public:
    struct Car {
        Ref<SceneObject> object;
        Ref<AICarController> follower;
        std::string tag;
        std::string name;  // its car model's
        bool isPlayer = false;
        std::vector<float> reachedAt;  // race time of reaching its 1st, 2nd, ... node
        std::vector<float> lapTimes;   // of the laps completed, seconds
        float lapStart = 0;            // race time
        std::optional<float> finishTime;
        int place = 0;  // 1-based place at the finish; 0 while racing

        int lap() const { return static_cast<int>(lapTimes.size()) + 1; }
        std::optional<float> bestLap() const;

    private:
        friend class RaceProgress;
        std::int32_t target_ = 0;
        std::int32_t lap_ = 1;
    };

    Ref<GameManager> race;
    Ref<PositionManager> standings;
    std::int32_t balanceAtStart = 0;  // the stored coins as the race was loaded

    const std::vector<Car>& cars() const { return cars_; }
    const Car* player() const;
    bool started() const;
    // Seconds since the start; 0 before it.
    float raceTime() const;
    // How far round the car has come: the nodes it has reached and the share of the way from
    // the last to the next.
    float distance(const Car& car) const;
    // Every car: those that finished by place, then the others by how far they have come.
    std::vector<const Car*> runningOrder() const;
    // How long ago `ahead` was where `behind` is now; nothing before `behind` has reached a
    // node or when `ahead` is not ahead of it.
    std::optional<float> gap(const Car& ahead, const Car& behind) const;

protected:
    void onFirstFrame() override;
    void onFrame() override;

private:
    void noteFinishes(float now);
    // Race time when the car had come `distance` nodes, between its stamps.
    std::optional<float> timeAt(const Car& car, float distance) const;

    std::vector<Car> cars_;
    std::int32_t finishesSeen_ = -1;
};

}  // namespace lapline
