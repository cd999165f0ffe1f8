#include <gtest/gtest.h>

#include <string>

#include "autopilot/Autopilot.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "headless/HeadlessRace.h"
#include "support/FreshGame.h"

namespace lapline {
namespace {

using AutopilotTest = test::FreshGame;
using test::shippedLevels;

// Every opponent and the autopilot finish a full race on every shipped track, each on
// its own, with no help from outside the game.
TEST_F(AutopilotTest, EveryCarFinishesThreeLapsOnEveryTrack) {
    const auto levels = shippedLevels();
    for (const auto& [n, level] : levels) {
        SCOPED_TRACE("level " + std::to_string(n));
        HeadlessRaceOptions options;
        options.level = n;
        options.waitForOthers = 300;
        const RaceOutcome outcome = runHeadlessRace(levels, options);
        EXPECT_TRUE(outcome.playerFinished);
        EXPECT_EQ(outcome.finishOrder.size(), static_cast<size_t>(level.maxCars()));
        EXPECT_TRUE(outcome.notFinished.empty());
        EXPECT_EQ(outcome.coins, std::to_string(prefs::getInt("scores", 0)));
    }
    EXPECT_FALSE(prefs::hasKey("SelectedCar")) << "the chosen car is put back";
}

// The autopilot steers by tilt and by the on-screen wheel as well as by keys.
TEST_F(AutopilotTest, AutopilotFinishesInEveryControlMode) {
    const auto levels = shippedLevels();
    for (int mode : {1, 2}) {
        SCOPED_TRACE("control mode " + std::to_string(mode));
        prefs::setInt("ControlSettings", mode);
        HeadlessRaceOptions options;
        options.waitForOthers = 0;
        EXPECT_TRUE(runHeadlessRace(levels, options).playerFinished);
    }
}

// Over the window's frame the player's keys stay held (the pause key, the menus'), while on
// its own the autopilot holds only its own.
TEST_F(AutopilotTest, OverAnotherSourceThePlayersKeysStayHeld) {
    World world;
    Autopilot pilot(world, 0);
    InputFrame frame;
    frame.keysHeld = {"escape", "p"};
    pilot.fillOver(frame);
    EXPECT_TRUE(frame.keysHeld.contains("escape"));
    EXPECT_TRUE(frame.keysHeld.contains("p"));
    pilot.fill(frame);
    EXPECT_TRUE(frame.keysHeld.empty());
}

}  // namespace
}  // namespace lapline
