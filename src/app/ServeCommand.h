#pragma once

namespace CLI {
class App;
}

namespace lapline::app {

// lapline serve --page DIR [--host ADDR] [--port N]: the web page and the maker's files
// (promo/ of the application data folder, under /promo) from one origin, until stopped.
void addServeCommand(CLI::App& app, int& exitCode);

}  // namespace lapline::app
