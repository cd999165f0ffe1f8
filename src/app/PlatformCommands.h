#pragma once

namespace CLI {
class App;
}

namespace lapline::app {

// The commands only one target has: the desktop draws off-screen (shot) and serves the web
// page (serve); a web page has neither.
void addPlatformCommands(CLI::App& app, int& exitCode);

}  // namespace lapline::app
