#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/SettingsStore.h"
#include "gamedata/LevelData.h"
#include "headless/RaceRecorder.h"
#include "scenes/LevelScene.h"

namespace lapline {

// What the race screen shows at one moment.
struct RaceLabels {
    float levelTime = 0;
    float raceTime = 0;  // on the race clock, 0 before the start
    std::string position, laps;
};

struct RaceOutcome {
    bool playerFinished = false;
    // End menu labels.
    std::string position, time, coins;
    // Tags in the order the cars first crossed the line on their last lap.
    std::vector<std::string> finishOrder;
    std::vector<std::string> notFinished;
    float simulatedSeconds = 0;
    int frames = 0;
    int playerResets = 0;  // put back after touching a dead zone
    int laps = 0;
    int reward = 0;  // coins the race paid
    // Every car in grid order (the player last), with its place, times and put-backs.
    std::vector<CarResult> cars;
    int opponentPositionChanges = 0;
    int framesWithoutPosition = 0;  // racing frames whose position label showed no place
};

struct HeadlessRaceOptions {
    int level = 1;  // the level raced; it must be in the set
    int car = 0;    // garage slot
    RaceSetup setup;
    std::shared_ptr<const RaceCars> cars;  // the shipped cars unless given
    std::uint64_t seed = 1;
    float frameTime = 1.0f / 60.0f;
    // Once the player has finished, the others get this long to finish too.
    float waitForOthers = 180;
    // The race is given up after this much level time; 0: as long as the slowest sensible
    // pace needs for the laps raced.
    float maxSeconds = 0;
    // Called every `reportEvery` seconds of level time with the race labels, until the player
    // finishes (the live labels stop meaning anything then).
    float reportEvery = 10;
    std::function<void(const RaceLabels&)> report;
};

// One whole race of a level scene without a window, the player's car driven by the
// autopilot through the player's input. The settings store is used as in a real race;
// the chosen car races in place of the stored "SelectedCar", which the race leaves as it was.
RaceOutcome runHeadlessRace(const LevelSet& levels, const HeadlessRaceOptions& options);

// Saves what a race left unsaved. Nothing when all of it reached the disk; else one line that
// says what did and what did not: the coins are saved at the finish, the level progress may
// still wait for this save.
std::optional<std::string> saveRaceResult(SettingsStore& store);

}  // namespace lapline
