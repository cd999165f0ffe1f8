#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/prefs/Prefs.h"
#include "headless/RaceReport.h"
#include "race/Communicator.h"
#include "race/RaceTimes.h"

namespace lapline {
namespace {

std::vector<std::string> keysOf(const nlohmann::ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.push_back(key);
    return keys;
}

// One short race from a fresh store, as `lapline race --json` reports it.
std::string report(std::uint64_t seed) {
    prefs::deleteAll();
    Communicator::DestroyInstance();
    const LevelSet levels = loadShippedLevels();
    HeadlessRaceOptions options;
    options.level = 1;
    options.car = 4;
    options.seed = seed;
    options.setup.laps = 1;
    options.setup.cars = 3;
    options.waitForOthers = 60;
    const RaceOutcome outcome = runHeadlessRace(levels, options);
    return raceReportJson({1, levels.at(1).name, seed, 4, "hatch_yellow"}, outcome);
}

TEST(RaceReportTest, TheDocumentHasItsDocumentedFieldsAndTheSameRaceGivesTheSameText) {
    const std::string text = report(7);
    const auto doc = nlohmann::ordered_json::parse(text);
    EXPECT_EQ(keysOf(doc),
              (std::vector<std::string>{"level", "levelName", "laps", "seed", "playerCar", "player",
                                        "cars", "finishOrder", "opponentPositionChanges", "stored",
                                        "simulatedSeconds"}));
    EXPECT_EQ(doc["level"], 1);
    EXPECT_EQ(doc["laps"], 1);
    EXPECT_EQ(doc["seed"], 7);
    EXPECT_EQ(doc["playerCar"], (nlohmann::ordered_json{{"slot", 4}, {"id", "hatch_yellow"}}));
    const auto& player = doc["player"];
    EXPECT_EQ(keysOf(player), (std::vector<std::string>{"finished", "place", "positionLabel",
                                                        "timeLabel", "time", "coinsLabel", "reward",
                                                        "putBacks", "framesWithoutPosition"}));
    EXPECT_TRUE(player["finished"].get<bool>());
    EXPECT_EQ(player["framesWithoutPosition"], 0);

    const auto& cars = doc["cars"];
    ASSERT_EQ(cars.size(), 3u);
    for (size_t k = 0; k < cars.size(); ++k) {
        SCOPED_TRACE("cars[" + std::to_string(k) + "]");
        const auto& car = cars[k];
        EXPECT_EQ(keysOf(car), (std::vector<std::string>{"tag", "name", "car", "grid", "place",
                                                         "finishTime", "lapTimes", "putBacks"}));
        EXPECT_EQ(car["grid"], k + 1) << "in grid order";
        if (!car["place"].is_null()) {
            ASSERT_EQ(car["lapTimes"].size(), 1u);
            EXPECT_NEAR(car["lapTimes"][0].get<double>(), car["finishTime"].get<double>(), 1e-3);
            EXPECT_EQ(doc["finishOrder"][car["place"].get<int>() - 1], car["tag"]);
        }
    }
    EXPECT_EQ(cars[2]["tag"], "Player") << "the player starts last";
    EXPECT_EQ(cars[2]["car"], "hatch_yellow");
    EXPECT_EQ(cars[2]["place"], player["place"]);
    // The command line's m:ss.hh of the player's finish time.
    EXPECT_EQ(player["time"], raceTimeText(cars[2]["finishTime"].get<float>()));

    // The stored values after the race: the reward paid, the chosen car never stored.
    const auto& stored = doc["stored"];
    EXPECT_EQ(stored["scores"], player["reward"]);
    EXPECT_TRUE(stored["SelectedCar"].is_null());
    EXPECT_EQ(stored["lastloadedLevel"], 2);

    EXPECT_EQ(report(7), text) << "same level, seed and options: the same document";
    EXPECT_NE(report(8), text) << "another seed, another grid";
    prefs::deleteAll();
}

}  // namespace
}  // namespace lapline
