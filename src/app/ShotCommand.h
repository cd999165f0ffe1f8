#pragma once

namespace CLI {
class App;
}

namespace lapline::app {

// lapline shot --level N [--at SECONDS] [--size WxH] --out FILE.png: a picture of a race.
void addShotCommand(CLI::App& app, int& exitCode);

}  // namespace lapline::app
