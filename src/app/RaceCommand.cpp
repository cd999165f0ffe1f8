#include "app/RaceCommand.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "scenes/HeadlessRace.h"
#include "scenes/LevelData.h"

namespace lapline::app {

namespace {

struct RaceArgs {
    int level = 0;
    int car = 0;
    std::optional<int> laps;
    std::uint64_t seed = 1;
    std::optional<int> cars;
};

int fail(const std::string& message) {
    std::fprintf(stderr, "lapline race: %s\n", message.c_str());
    return 2;
}

int runRace(const RaceArgs& args) {
    // Every shipped level is registered so the next-level button has somewhere to go; the
    // raced one must load, the others only warn.
    std::vector<LevelData> levels;
    try {
        const int shipped = std::max(shippedLevelCount(), args.level);
        for (int n = 1; n <= shipped; ++n) {
            try {
                levels.push_back(loadLevelFile(levelFile(n)));
            } catch (const LevelError& e) {
                if (n == args.level)
                    throw;
                log::warning(e.what());
                levels.push_back(levels.empty() ? LevelData{} : levels.back());
            }
        }
    } catch (const LevelError& e) {
        std::fprintf(stderr, "lapline race: %s\n", e.what());
        return 1;
    }
    const LevelData& level = levels[static_cast<size_t>(args.level) - 1];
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
    options.report = [](const RaceLabels& l) {
        std::printf("t=%4.0fs  position %-8s laps %-6s time %s\n", l.levelTime, l.position.c_str(),
                    l.laps.c_str(), l.time.c_str());
        std::fflush(stdout);
    };
    const int cars = args.cars.value_or(level.maxCars());
    std::printf("Level %d \"%s\": %d cars, %d laps, car %d, seed %llu\n", args.level,
                level.name.c_str(), cars, args.laps.value_or(level.numberOfLaps), args.car,
                static_cast<unsigned long long>(args.seed));

    const RaceOutcome outcome = runHeadlessRace(levels, options);
    if (!outcome.playerFinished) {
        std::printf("The player's car did not finish within %.0f s\n", outcome.simulatedSeconds);
        return 1;
    }
    std::printf("Finished: position %s  time %s  coins %s\n", outcome.position.c_str(),
                outcome.time.c_str(), outcome.coins.c_str());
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
    return 0;
}

}  // namespace

void addRaceCommand(CLI::App& app, int& exitCode) {
    auto args = std::make_shared<RaceArgs>();
    auto* race = app.add_subcommand("race", "Run one race headless, the player's car on autopilot");
    race->add_option("--level", args->level, "Level number (1, 2, ...)")
        ->required()
        ->check(CLI::Range(1, 999));
    race->add_option("--car", args->car, "Garage slot of the player's car")
        ->check(CLI::Range(0, 9));
    race->add_option("--laps", args->laps, "Laps, instead of the level's")
        ->check(CLI::Range(1, 99));
    race->add_option("--seed", args->seed, "Seed of the random source (grid order)");
    race->add_option("--cars", args->cars, "Cars in the race, the player's included");
    race->callback([args, &exitCode] { exitCode = runRace(*args); });
}

}  // namespace lapline::app
