#pragma once

namespace CLI {
class App;
}

namespace lapline::app {

// `lapline prefs list | get KEY | set KEY int|float|string VALUE | delete KEY`
void addPrefsCommand(CLI::App& app, int& exitCode);

}  // namespace lapline::app
