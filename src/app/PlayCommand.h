#pragma once

namespace CLI {
class App;
}

namespace lapline::app {

// lapline play --headless --script FILE: the scripted player drives the whole game.
void addPlayCommand(CLI::App& app, int& exitCode);

}  // namespace lapline::app
