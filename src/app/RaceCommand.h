#pragma once

namespace CLI {
class App;
}

namespace lapline::app {

// lapline race --level N [--car K] [--laps L] [--seed S] [--cars C]: one headless race.
void addRaceCommand(CLI::App& app, int& exitCode);

}  // namespace lapline::app
