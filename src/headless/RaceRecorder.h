#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace lapline {

class AICarController;
class CarRecovery;
class Communicator;
class GameManager;
class PositionManager;
class TextLabel;
class World;

// The tags of the finish list in the order the cars first finished.
std::vector<std::string> finishOrder(const Communicator& stats);

// One car's race, as a race report gives it.
struct CarResult {
    std::string tag, name, carId;
    int gridSlot = 0;                 // 0 is the front of the grid
    int place = 0;                    // 1-based place at the finish; 0: did not finish
    std::optional<float> finishTime;  // race time at its finish, seconds
    std::vector<float> lapTimes;      // seconds, one per completed lap
    int putBacks = 0;
};

// Watches a race scene frame by frame for what the race screen does not keep: every car's
// lap times and put-backs, the overtakes among the opponents, and whether the player's live
// position label ever lost its place text while racing.
class RaceRecorder {
public:
    explicit RaceRecorder(World& world);

    // After every frame.
    void frame();

    // Every car in grid order, places from the finish order so far.
    std::vector<CarResult> results() const;
    // Times two opponents still racing swapped places in the standings.
    int opponentPositionChanges() const { return positionChanges_; }
    // Frames of racing in which the live position label showed no place.
    int framesWithoutPosition() const { return framesWithoutPosition_; }

private:
    struct Car {
        Ref<SceneObject> object;
        Ref<AICarController> follower;
        Ref<CarRecovery> recovery;
        CarResult result;
        int lap = 1;
        float lapStart = 0;
        bool finished = false;
    };
    bool attach();
    // Marks the cars that finished since the last look; true when any did.
    bool noteFinishes(float raceTime);
    void countPositionChanges();

    World& world_;
    Ref<PositionManager> standings_;
    Ref<GameManager> gm_;
    Ref<TextLabel> positionLabel_;
    std::vector<Car> cars_;  // grid order
    size_t finishEntries_ = 0;
    std::vector<const SceneObject*> standingsSeen_;  // the standings at the last look
    std::vector<const SceneObject*> order_;          // opponents still racing, in standings order
    int positionChanges_ = 0;
    int framesWithoutPosition_ = 0;
};

}  // namespace lapline
