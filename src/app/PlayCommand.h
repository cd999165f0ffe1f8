#pragma once

namespace CLI {
class App;
}

namespace lapline::app {

// lapline play [--level N] [--fullscreen] [--size WxH]: the game in a window.
void addPlayCommand(CLI::App& app, int& exitCode);

}  // namespace lapline::app
