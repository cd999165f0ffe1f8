#include "headless/RaceReport.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/prefs/Prefs.h"
#include "race/RaceTimes.h"

namespace lapline {

namespace {

using Json = nlohmann::ordered_json;

// The settings a race reads or writes.
constexpr const char* kRaceKeys[] = {
    "scores", "CompletedLevels", "LevelComplete",  "lastloadedLevel",
    "last",   "SelectedCar",     "ControlSettings"};

double seconds(float s) {
    return std::round(static_cast<double>(s) * 1000.0) / 1000.0;
}

Json carJson(const CarResult& car) {
    Json lapTimes = Json::array();
    for (float t : car.lapTimes)
        lapTimes.push_back(seconds(t));
    return {{"tag", car.tag},
            {"name", car.name},
            {"car", car.carId},
            {"grid", car.gridSlot + 1},
            {"place", car.place > 0 ? Json(car.place) : Json()},
            {"finishTime", car.finishTime ? Json(seconds(*car.finishTime)) : Json()},
            {"lapTimes", lapTimes},
            {"putBacks", car.putBacks}};
}

Json storedJson() {
    Json stored = Json::object();
    for (const char* key : kRaceKeys) {
        const auto value = SettingsStore::shared().get(key);
        if (!value)
            stored[key] = nullptr;
        else if (const auto* i = std::get_if<std::int32_t>(&*value))
            stored[key] = *i;
        else if (const auto* f = std::get_if<float>(&*value))
            stored[key] = *f;
        else
            stored[key] = std::get<std::string>(*value);
    }
    return stored;
}

}  // namespace

std::string raceReportJson(const RaceReportHeader& header, const RaceOutcome& outcome) {
    Json cars = Json::array();
    const CarResult* player = nullptr;
    for (const CarResult& car : outcome.cars) {
        cars.push_back(carJson(car));
        if (car.tag == "Player")
            player = &car;
    }
    const Json doc = {
        {"level", header.level},
        {"levelName", header.levelName},
        {"laps", outcome.laps},
        {"seed", header.seed},
        {"playerCar", {{"slot", header.carSlot}, {"id", header.carId}}},
        {"player",
         {{"finished", outcome.playerFinished},
          {"place", player && player->place > 0 ? Json(player->place) : Json()},
          {"positionLabel", outcome.position},
          {"timeLabel", outcome.time},
          {"time", player && player->finishTime ? Json(raceTimeText(*player->finishTime)) : Json()},
          {"coinsLabel", outcome.coins},
          {"reward", outcome.reward},
          {"putBacks", player ? player->putBacks : 0},
          {"framesWithoutPosition", outcome.framesWithoutPosition}}},
        {"cars", cars},
        {"finishOrder", outcome.finishOrder},
        {"opponentPositionChanges", outcome.opponentPositionChanges},
        {"stored", storedJson()},
        {"simulatedSeconds", seconds(outcome.simulatedSeconds)},
    };
    return doc.dump(2) + "\n";
}

}  // namespace lapline
