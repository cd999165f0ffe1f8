#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "gamedata/CarData.h"
#include "gamedata/LevelData.h"

namespace lapline {

class World;

// Choices a run can make over what the level file says.
struct RaceSetup {
    std::optional<std::int32_t> laps;  // the level's numberOfLaps otherwise
    std::optional<int> cars;           // player and opponents, 2 ... the level's maxCars
};

// Builds the race scene of a level: track, path, finish line, the ten candidate player
// cars, the opponents, the race screen, the on-screen controls, the end menu and the
// pause panel, wired together. The opponents' places on the grid are shuffled with the
// race's own generator ("race"), which nothing else draws from; the player starts behind
// them. Each candidate car is its garage slot's model, each opponent the model its level
// entry names.
void buildLevelScene(World& world, const LevelData& level, const RaceSetup& setup,
                     const RaceCars& cars);

// The start scene, the main menu and level n at build index n + 1.
void registerScenes(World& world, const LevelSet& levels, const RaceSetup& setup,
                    std::shared_ptr<const RaceCars> cars);
// The same with the shipped cars (loadRaceCars; throws CarDataError).
void registerScenes(World& world, const LevelSet& levels, const RaceSetup& setup);

}  // namespace lapline
