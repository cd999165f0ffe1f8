#include "app/RaceCommand.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/Arguments.h"
#include "app/LevelWorld.h"
#include "engine/prefs/SettingsStore.h"
#include "gamedata/LevelData.h"
#include "headless/HeadlessRace.h"
#include "headless/RaceReport.h"
#include "race/RaceTimes.h"

namespace lapline::app {

namespace {

struct RaceArgs {
    int level = 0;
    int car = 0;
    std::optional<int> laps;
    std::uint64_t seed = 1;
    std::optional<int> cars;
    bool json = false;
};

int fail(const std::string& message) {
    std::fprintf(stderr, "lapline race: %s\n", message.c_str());
    return 2;
}

// The race saved as it went; whatever is still pending is the result that did not reach the
// disk.
int resultSaved() {
    const auto unsaved = saveRaceResult(SettingsStore::shared());
    if (!unsaved)
        return 0;
    std::fflush(stdout);
    std::fprintf(stderr, "lapline race: %s\n", unsaved->c_str());
    return 1;
}

// The player's race time as the command line shows times; the end menu's own label (whole
// seconds) is in --json.
std::string playerTime(const RaceOutcome& outcome) {
    for (const CarResult& car : outcome.cars) {
        if (car.tag == "Player" && car.finishTime)
            return raceTimeText(*car.finishTime);
    }
    return outcome.time;
}

int runRace(const RaceArgs& args) {
    // The raced level must load. Every other shipped level is registered too, so the
    // next-level button has somewhere to go; those only warn when they do not load.
    LevelSet levels;
    std::string error;
    if (!loadLevels(args.level, levels, &error)) {
        std::fprintf(stderr, "lapline race: %s\n", error.c_str());
        return 1;
    }
    const LevelData& level = levels.at(args.level);
    std::shared_ptr<const RaceCars> models;
    try {
        models = std::make_shared<const RaceCars>(loadRaceCars());
    } catch (const CarDataError& e) {
        std::fprintf(stderr, "lapline race: %s\n", e.what());
        return 1;
    }
    for (size_t k = 0; k < level.opponents.size(); ++k) {
        if (!models->catalog.contains(level.opponents[k].car)) {
            std::fprintf(
                stderr,
                "lapline race: level file %s: opponents[%zu].car \"%s\" has no file in %s\n",
                level.file.c_str(), k, level.opponents[k].car.c_str(), carsFolder().c_str());
            return 1;
        }
    }
    if (args.cars && (*args.cars < 2 || *args.cars > level.maxCars())) {
        return fail("--cars " + std::to_string(*args.cars) + ": level " +
                    std::to_string(args.level) + " has room for 2 to " +
                    std::to_string(level.maxCars()) + " cars");
    }

    HeadlessRaceOptions options;
    options.level = args.level;
    options.car = args.car;
    options.setup.laps = args.laps;
    options.setup.cars = args.cars;
    options.seed = args.seed;
    options.cars = models;
    const RaceReportHeader header{args.level, level.name, args.seed, args.car,
                                  models->garage[static_cast<size_t>(args.car)].id};
    if (args.json) {
        const RaceOutcome outcome = runHeadlessRace(levels, options);
        std::fputs(raceReportJson(header, outcome).c_str(), stdout);
        const int saved = resultSaved();
        return outcome.playerFinished ? saved : 1;
    }
    options.report = [](const RaceLabels& l) {
        std::printf("t=%4.0fs  position %-8s laps %-6s time %s\n", l.levelTime, l.position.c_str(),
                    l.laps.c_str(), raceTimeText(l.raceTime).c_str());
        std::fflush(stdout);
    };
    const int cars = args.cars.value_or(level.maxCars());
    const int laps = args.laps.value_or(level.numberOfLaps);
    std::printf("Level %d \"%s\": %d cars, %d %s, car %d (%s), seed %llu\n", args.level,
                level.name.c_str(), cars, laps, laps == 1 ? "lap" : "laps", args.car,
                header.carId.c_str(), static_cast<unsigned long long>(args.seed));

    const RaceOutcome outcome = runHeadlessRace(levels, options);
    if (!outcome.playerFinished) {
        std::printf("The player's car did not finish within %.0f s\n", outcome.simulatedSeconds);
        return 1;
    }
    // A twelfth place has no position text; the label stays empty.
    std::printf("Finished: position %s  time %s  coins %s\n",
                outcome.position.empty() ? "(empty)" : outcome.position.c_str(),
                playerTime(outcome).c_str(), outcome.coins.c_str());
    std::printf("Finish order:");
    for (size_t k = 0; k < outcome.finishOrder.size(); ++k)
        std::printf(" %zu. %s", k + 1, outcome.finishOrder[k].c_str());
    std::printf("\n");
    if (!outcome.notFinished.empty()) {
        std::printf("Did not finish:");
        for (const auto& tag : outcome.notFinished)
            std::printf(" %s", tag.c_str());
        std::printf("\n");
    }
    return resultSaved();
}

}  // namespace

void addRaceCommand(CLI::App& app, int& exitCode) {
    auto args = std::make_shared<RaceArgs>();
    auto* race = app.add_subcommand("race", "Run one race headless, the player's car on autopilot");
    race->add_option("--level", args->level, "Level number (1, 2, ...)")
        ->required()
        ->check(existingLevel());
    race->add_option("--car", args->car, "Garage slot of the player's car")
        ->check(wholeNumber(0, 9));
    race->add_option("--laps", args->laps, "Laps, instead of the level's")
        ->check(wholeNumber(1, 99));
    race->add_option("--seed", args->seed, "Seed of the random source (grid order)")
        ->check(unsignedWholeNumber());
    race->add_option("--cars", args->cars, "Cars in the race, the player's included")
        ->check(wholeNumber(0, 999));
    race->add_flag("--json", args->json,
                   "Print the whole result as one JSON document (fields: see the README)");
    race->callback([args, &exitCode] { exitCode = runRace(*args); });
}

}  // namespace lapline::app
