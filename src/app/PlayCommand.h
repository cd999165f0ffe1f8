#pragma once

namespace CLI {
class App;
}

namespace lapline::app {

// lapline play [--level N] [--fullscreen] [--size WxH]: the game in a window, from the start
// scene unless a level is given; lapline play --headless --script FILE: a script plays the
// whole game without a window.
void addPlayCommand(CLI::App& app, int& exitCode);

}  // namespace lapline::app
