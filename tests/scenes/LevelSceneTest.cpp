#include <gtest/gtest.h>

#include <set>

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/TextLabel.h"
#include "gamedata/CarIdentity.h"
#include "race/AICarController.h"
#include "race/GameManager.h"
#include "race/PositionManager.h"
#include "race/Vehicle.h"
#include "scenes/LevelScene.h"
#include "support/FreshGame.h"

namespace lapline {
namespace {

using LevelSceneTest = test::FreshGame;
using test::shippedLevels;

TEST_F(LevelSceneTest, LevelSceneIsAssembledAndWired) {
    prefs::setInt("SelectedCar", 4);
    World world;
    registerScenes(world, shippedLevels(), RaceSetup{});
    for (int index = 0; index < 5; ++index)
        EXPECT_TRUE(world.scenes().contains(index)) << index;
    world.loadSceneNow(3);  // level 2

    auto* gm = world.find("GameManager")->getComponent<GameManager>();
    auto* standings = world.find("GameManager")->getComponent<PositionManager>();
    ASSERT_EQ(gm->cars.size(), 10u);
    for (const auto& car : gm->cars) {
        EXPECT_EQ(car->tag(), "Player");
        EXPECT_FALSE(car->activeSelf());
    }
    const LevelData level = loadLevelFile(levelFile(2));
    const size_t opponents = level.opponents.size();
    ASSERT_EQ(gm->aiCars.size(), opponents);
    std::set<std::string> tags;
    for (const auto& car : gm->aiCars)
        tags.insert(car->tag());
    EXPECT_EQ(tags.size(), opponents);
    EXPECT_FALSE(tags.contains("Player"));
    EXPECT_EQ(gm->numberOfLaps, 3);
    EXPECT_EQ(gm->numberOFCarsend, static_cast<int>(opponents) + 1);
    ASSERT_EQ(standings->cars.size(), opponents + 1);
    // The standings list the cars in grid order, the player last.
    EXPECT_EQ(standings->cars.back(), gm->cars[4]);
    for (size_t k = 0; k < standings->cars.size(); ++k) {
        EXPECT_LT(distance(standings->cars[k]->transform().position(), level.spawnGrid[k].position),
                  0.01f)
            << "standings entry " << k;
    }
    // Every car is its model: the candidates the garage's, in slot order; the opponents
    // those their level names, with the model's tuning.
    const RaceCars models = loadRaceCars();
    for (size_t k = 0; k < gm->cars.size(); ++k) {
        const auto* identity = gm->cars[k]->getComponent<CarIdentity>();
        ASSERT_NE(identity, nullptr);
        EXPECT_EQ(identity->carId, models.garage[k].id);
        EXPECT_EQ(identity->look.bodyColor, models.garage[k].look.bodyColor);
    }
    for (size_t k = 0; k < gm->aiCars.size(); ++k) {
        const auto* identity = gm->aiCars[k]->getComponent<CarIdentity>();
        ASSERT_NE(identity, nullptr);
        EXPECT_EQ(identity->carId, level.opponents[k].car);
        EXPECT_EQ(gm->aiCars[k]->getComponent<CarController>()->settings.topSpeedKmh,
                  models.catalog.at(identity->carId).tuning.topSpeedKmh);
    }
    EXPECT_NE(world.findWithTag("FinishLine"), nullptr);
    EXPECT_NE(world.findWithTag("Fence"), nullptr);

    world.runFrame(1.0f / 60);
    world.runFrame(1.0f / 60);
    // From the first physics step the label shows the place the player starts from.
    EXPECT_EQ(world.find("PositionText")->getComponent<TextLabel>()->text(),
              std::to_string(opponents + 1) + "th/" + std::to_string(opponents + 1));
    EXPECT_TRUE(gm->cars[4]->activeSelf());
    EXPECT_EQ(world.findAllWithTag("Player").size(), 1u);
    EXPECT_TRUE(gm->controlsCanvas->activeSelf());
    EXPECT_FALSE(gm->gameEndMenu->activeSelf());
    EXPECT_FALSE(gm->pauseMenu->activeSelf());
}

TEST_F(LevelSceneTest, SetupOverridesLapsAndCars) {
    World world;
    RaceSetup setup;
    setup.laps = 1;
    setup.cars = 4;
    registerScenes(world, shippedLevels(), setup);
    world.loadSceneNow(2);
    auto* gm = world.find("GameManager")->getComponent<GameManager>();
    EXPECT_EQ(gm->numberOfLaps, 1);
    EXPECT_EQ(gm->aiCars.size(), 3u);
    EXPECT_EQ(gm->numberOFCarsend, 4);
}

}  // namespace
}  // namespace lapline
